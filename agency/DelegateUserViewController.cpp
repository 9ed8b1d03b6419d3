/*
 * Opens an account from a typed name and password, or hands out a link with its QR code.
 * viewDidLoad builds all the views first, because the requests it then starts write into them
 * through member pointers. An m_type of 2 switches the wording and images to sharing and leaves
 * the VIP section visible. Requests that only fill the screen are given this screen as their
 * context; the registration gets the member's context instead and touches the screen only through
 * a guarded pointer to its button.
 */
#include "agency/DelegateUserViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "agency/AgencyRequests.h"
#include "agency/InvitationSharing.h"
#include "agency/QrCodeSaving.h"
#include "agency/SubAccountCheck.h"
#include "agency/VipECell.h"
#include "platform/core/Dispatch.h"
#include "platform/media/Pasteboard.h"
#include "platform/media/QrCodeImage.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"


namespace {

constexpr int copyPauseMs = 2000;
constexpr int qrCodeSide = 140;

}  // namespace

DelegateUserViewController::DelegateUserViewController(QObject *parent) : FatherViewController(parent) {}

void DelegateUserViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    buildTabs();
    buildForm();
    buildLinkPanel();
    buildVipSection();
    setNavTitleImg(m_type == 2 ? QStringLiteral("img_dailikaihu_zi-1") : QStringLiteral("img_dailikaihu_zi"));
    openClientRig->setBackgroundImage(Images::named(rightTabImage(false)));
    showMemberId();
    // The VIP views are built for every type and merely hidden here, so the VIP requests below can
    // write to them without null checks.
    if (m_type != 2) {
        // The element type is spelled out because the list mixes pointer types, from which a bare
        // braced list could not deduce one.
        for (View *part : std::initializer_list<View *>{vipL1, vipL2, vipL3, vipB1, vipB2, vipB3, vipT1, tishiL})
            part->setHidden(true);
    }
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavRightMenuBtn(QStringLiteral("img_fenxiang"));
    getShareResouse();
    for (TextField *field : {userText, passText, pass2Text})
        field->setBlankLeftView(10);
    // Both start without touch: the copy button wakes when the text of lianjieLab changes, the QR
    // code when getClientLinkUrl has set its image.
    lianjieCopyBut->setUserInteractionEnabled(false);
    zhenErweima->setUserInteractionEnabled(false);
    // Connected before getClientLinkUrl starts, so the text its reply sets cannot be missed.
    connect(lianjieLab, &Label::textChanged, this, &DelegateUserViewController::observeValueForKeyPath);
    // baocunerweima and downErweima use m_saving without a check, so it is made before the gesture
    // that leads to it is attached.
    m_saving = new QrCodeSaving(zhenErweima, this);
    zhenErweima->addGestureRecognizer(new LongPressGesture([this](GestureRecognizer &press) { baocunerweima(press); }));
    view()->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { touchesEnded(); }));
    tableView->setDataSource(this);
    getClientLinkUrl();
    readVipDatawithurl();
    readNumbWithUrl();
}

QString DelegateUserViewController::rightTabImage(bool selected) const
{
    // The selected image is the plain name plus "_an": type 2 gives img_fenxianglianjie_an, other
    // types img_lianjiekaihu_an.
    const QString image = m_type == 2 ? QStringLiteral("img_fenxianglianjie") : QStringLiteral("img_lianjiekaihu");
    return selected ? image + QStringLiteral("_an") : image;
}

void DelegateUserViewController::showMemberId()
{
    const QString memberid = UserManager::sharedUser()->memberid();
    const QString text = (m_type == 2 ? QStringLiteral("您的分享ID为:%1") : QStringLiteral("您的代理ID为:%1")).arg(memberid);
    AttributedString shown(text);
    // Searching for an empty string succeeds at 0, so an empty id is ruled out first and leaves
    // the line in one colour. Otherwise the range covers just the id: eight characters precede it,
    // so an id of 7 digits gives {8, 7}.
    const qsizetype at = memberid.isEmpty() ? -1 : text.indexOf(memberid);
    if (at >= 0)
        shown.addAttributes({at, memberid.size()}, TextAttributes{.foregroundColor = Color::rgb(217, 32, 48)});
    delegateIDLab->setAttributedText(shown);
}

void DelegateUserViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void DelegateUserViewController::openClientLefClick()
{
    openClientLef->setBackgroundImage(Images::named(QStringLiteral("img_zhijiekaihu_an")));
    lianjieView->setHidden(true);
    openClientRig->setBackgroundImage(Images::named(rightTabImage(false)));
}

void DelegateUserViewController::openClientRigClick()
{
    openClientLef->setBackgroundImage(Images::named(QStringLiteral("img_zhijiekaihu")));
    lianjieView->setHidden(false);
    openClientRig->setBackgroundImage(Images::named(rightTabImage(true)));
    // The panel now covers the fields, so they give up the focus; otherwise typing would go on
    // into a field that cannot be seen.
    resignFields();
}

void DelegateUserViewController::resignFields()
{
    for (TextField *field : {userText, passText, pass2Text})
        field->resignFirstResponder();
}

void DelegateUserViewController::touchesEnded() { resignFields(); }

// Checks the input, locks the button and sends the registration. The address fills %1 to %4 in a
// single arg call, which matters because encoded text can itself hold a percent sign followed by
// digits, which chained calls could take for a place marker.
void DelegateUserViewController::queding()
{
    resignFields();
    // A value here means the input was turned down, and it also says which of the two ways shows
    // the text. Nothing has been sent and the button is still active, so the member can correct
    // the field and try again.
    if (const auto refusal = SubAccountCheck::firstRefusal(userText->text(), passText->text(), pass2Text->text())) {
        if (refusal->shown == SubAccountCheck::Refusal::Shown::Alert)
            Common::showAlert(refusal->text);
        else
            Common::showNoNetWorkView(refusal->text);
        return;
    }
    // Locked before the request starts, so a second tap cannot send the same registration again.
    // Both the reply and the failure path have to unlock it.
    quedingBut->setUserInteractionEnabled(false);
    quedingBut->setBackgroundImage(Images::named(QStringLiteral("img_daili_queding_hui")));
    // The password travels in the query, as the server reads it; the address is never logged.
    const QString url = QStringLiteral("%1/Api/User/Register?user_name=%2&password=%3&pid=%4")
                            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(userText->text()),
                                 FormEncoding::encodedText(passText->text()), AgencyRequests::memberQueryValue());
    // The account is made whether or not the member stays on the screen, so the
    // request belongs to the member who asked and its outcome shows on the window.
    QPointer<Button> button(quedingBut);
    // The handlers capture the guarded button pointer and not this, so they can run after the
    // screen is gone; the pointer is then null and only the button is skipped.
    AFHttpRequestManager().httpGetOnce(
        url, {}, MemberRequests::context(),
        [button](const QJsonValue &reply) { registered(button, AgencyRequests::topText(reply, QStringLiteral("msg"))); },
        [button, check = m_type == 1 ? UncertainOutcome::agentsMembers : UncertainOutcome::newAccount](const QString &failure) {
            // The button is given back inside the callback alone, so it stays grey and locked
            // until tell runs it.
            UncertainOutcome::tell(check, {}, failure, [button] {
                if (button)
                    Common::activateButton(button, QStringLiteral("img_daili_queding"));
            });
        });
}

// Any reply: the server's text in a pop-up, whose OK gives the button back.
void DelegateUserViewController::registered(const QPointer<Button> &button, const QString &message)
{
    // The normal image returns at once, but taps stay off until the pop-up is answered.
    if (button)
        button->setBackgroundImage(Images::named(QStringLiteral("img_daili_queding")));
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), message, [button](const QString &) {
        // Tested again because the screen may have closed while the pop-up was open.
        if (button)
            button->setUserInteractionEnabled(true);
    });
}

void DelegateUserViewController::getClientLinkUrl()
{
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/user/GetShortUrl?memberid=%2").arg(GetIPUtil::getIP(), AgencyRequests::memberQueryValue()),
        {}, this,
        [this](const QJsonValue &reply) {
            // A refused reply ends like a failed request: the label reads "获取失败", while the QR
            // code stays blank and its save button hidden.
            if (!AgencyRequests::flagIsOne(reply)) {
                lianjieLab->setText(QStringLiteral("获取失败"));
                return;
            }
            const QString link = AgencyRequests::topText(reply, QStringLiteral("shorturl"));
            // Without a link there is nothing to show, copy or save yet.
            if (link.isEmpty())
                return;
            // Changing the text also emits textChanged, which is what enables the copy button.
            lianjieLab->setText(QLatin1Char(' ') + link);
            zhenErweima->setImage(QrCodeImage::make(link, qrCodeSide));
            imageCopy->setHidden(false);
            // Comes after the image is set, so a long press cannot start a save while the view is
            // still blank.
            zhenErweima->setUserInteractionEnabled(true);
        },
        [this](const QString &) { lianjieLab->setText(QStringLiteral("获取失败")); });
}

void DelegateUserViewController::getShareResouse()
{
    AgencyRequests::getShareResouse(2, this, [this](const ShareResouseModel &model) { m_shareModel = model; });
}

void DelegateUserViewController::readVipDatawithurl()
{
    AgencyRequests::readVipTiers(this, [this](const std::optional<QList<VipEmode>> &tiers) {
        // No value means the tiers could not be read, and the hint stays to say so. An empty list
        // counts as an answer: the hint goes and the table has no rows.
        if (!tiers) {
            tishiL->setText(QStringLiteral("获取失败"));
            return;
        }
        tishiL->setHidden(true);
        // Appends instead of replacing, which relies on one call per screen, as viewDidLoad makes;
        // a second would list the tiers twice.
        m_dataArr << *tiers;
        tableView->reloadData();
    });
}

void DelegateUserViewController::readNumbWithUrl()
{
    AgencyRequests::readVipCondition(this, [this](const QString &line) { vipL2->setText(line); });
}

void DelegateUserViewController::observeValueForKeyPath() { lianjieCopyBut->setUserInteractionEnabled(true); }

void DelegateUserViewController::lianjieCopy()
{
    // The button turns grey and stays locked for copyPauseMs, 2 seconds, but the copying itself is
    // done right away by copyBtnClick.
    lianjieCopyBut->setBackgroundImage(Images::named(QStringLiteral("img_tianxiecunkuan_fuzhihuise")));
    lianjieCopyBut->setUserInteractionEnabled(false);
    dispatch::mainAfter(copyPauseMs, this, [this] { huifubutton(); });
    copyBtnClick();
}

void DelegateUserViewController::huifubutton()
{
    Common::activateButton(lianjieCopyBut, QStringLiteral("img_tianxiecunkuan_fuzhi-2"));
}

void DelegateUserViewController::copyBtnClick()
{
    Common::showLoginXmppSuccView(QStringLiteral("复制成功"));
    Pasteboard::setString(lianjieLab->text());
}

void DelegateUserViewController::rightMenuBtnClick()
{
    // The model is set by the callback of getShareResouse, started in viewDidLoad. Until then a
    // tap only shows the message; it does not ask again.
    if (!m_shareModel) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("网络不畅,无法分享"), {});
        return;
    }
    InvitationSharing::share(*m_shareModel, this);
}

// A long press on the code and the button under it, through downErweima, share the one
// QrCodeSaving object.
void DelegateUserViewController::baocunerweima(GestureRecognizer &press) { m_saving->baocunerweima(press); }

void DelegateUserViewController::downErweima() { m_saving->offer(); }

int DelegateUserViewController::numberOfRows(TableView &, int) { return int(m_dataArr.size()); }

TableViewCell *DelegateUserViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast is unchecked, so the cells registered as "deleVip" must be of type VipECell.
    auto *cell = static_cast<VipECell *>(table.dequeueReusableCell(QStringLiteral("deleVip")));
    cell->fill(m_dataArr.at(indexPath.row));
    return cell;
}
