/*
 * Runs the member page: a header with avatar, nickname and signature above a table of menu rows.
 * Each appearance redraws the header, asks for the balance and, for a signed-in member, for unread
 * messages and the group type, while the table shows the list for the last known type. The menu
 * lives in logoTitleArray, and changes reach the table through reloadTab, which applies the lucky
 * draw rule first. The balance lives in m_balanceText, so it survives the reuse of the cell that
 * shows it.
 */
#include "account/MineViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberBalance.h"
#include "Common/MemberRequests.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "Common/WPHTTPSessionManager.h"
#include "account/MineCell.h"
#include "lobby/UnreadChecks.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"
#include "wallet/WalletApi.h"

#include <QJsonObject>
#include <QUrl>

namespace {

const QString fetchingText = QStringLiteral("获取中...");
// Must equal the base cellBtnClicked subtracts from the tag.
constexpr int rowTagBase = 1000;

// Wraps the text as JSON so that the stored type is read by the same conversion as the server's
// reply.
qint64 integerOf(const QString &text) { return Strings::integerValue(QJsonValue(text)); }

}  // namespace

MineViewController::MineViewController(QObject *parent) : FatherViewController(parent), m_balanceText(fetchingText) {}

// The observers' blocks capture this page, so they must not outlive it.
MineViewController::~MineViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

void MineViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // True lets showHeaderTexts draw the avatar; uploadAvatar lowers it to skip one redraw.
    huoquIma = true;
    setNavTitleImg(QStringLiteral("wode-zi"));
    httpManager = new AFHttpRequestManager(this);
    // Type 0 has a list, so the dereference holds. It is set before the table gets its data
    // source, which reads this array.
    logoTitleArray = *MineRows::listFor(0);

    const qreal barHeight = Screen::isTallScreen() ? 78 : 48;
    // Leaves 20 points at the top and the bar at the bottom: 812 - 20 - 78 = 714 on a tall screen
    // of that height.
    myTable = new Mytable(QRectF(0, 20, Screen::width(), Screen::height() - 20 - barHeight));
    myTable->setDataSource(this);
    myTable->setDelegate(this);
    myTable->setShowsVerticalScrollIndicator(false);
    myTable->setSeparatorStyle(TableView::SeparatorStyle::None);
    myTable->setBackgroundColor(Color::clear());
    myTable->setTableFooterView(new View(QRectF(0, 0, Screen::width(), 20)));
    // cellForRow casts what the table hands back to MineCell and relies on this registration.
    myTable->registerCell(MineCell::reuseIdentifier, [] { return new MineCell; });
    view()->addSubview(myTable);
    addTableHeaderView();
    // The table was added last and would otherwise lie over the navigation view.
    view()->bringSubviewToFront(navigationView());

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("checkNetworkStatus"), [this](const QVariant &) { getAmount(); });
    center.addObserver(this, QStringLiteral("reloadTab"), [this](const QVariant &) { reloadTab(); });
    // A balance announced elsewhere takes the same path as one this page fetched itself.
    MemberBalance::observe(this, [this](const QString &balance) { updataMoneyWithStr(balance); });
}

void MineViewController::addTableHeaderView()
{
    const qreal width = Screen::width();
    auto *header = new View(QRectF(0, 0, width, 180));
    auto *background = new ImageView(header->bounds());
    background->setImageNamed(QStringLiteral("img_wd_tx_diban"));
    header->addSubview(background);

    mineFaceBtn = new Button(QRectF(10, 80, 64, 64));
    mineFaceBtn->setImage(Images::named(QStringLiteral("img_touxiang_moren")));
    mineFaceBtn->setCornerRadius(32);
    mineFaceBtn->setClipsToBounds(true);
    mineFaceBtn->setBorderWidth(1);
    mineFaceBtn->setBorderColor(Color::white());
    mineFaceBtn->setAction([this] { chageMineFaceBtnClick(); });
    header->addSubview(mineFaceBtn);

    // The names area: the labels under a transparent button of the area's size.
    const QRectF area(mineFaceBtn->frame().right() + 12, 90, width - mineFaceBtn->frame().right() - 12, 44);
    // On a screen 375 wide the area spans 86 to 375. The 50 points taken off end both labels at
    // 325, clear of the arrow that starts at 347.
    nickNameLab = new Label(QRectF(area.left(), area.top(), area.width() - 50, 20));
    nickNameLab->setFont(Font::system(18));
    nickNameLab->setTextColor(Color::white());
    header->addSubview(nickNameLab);
    auto *edit = new ImageView(QRectF(area.left(), nickNameLab->frame().bottom() + 6, 18, 18));
    edit->setImageNamed(QStringLiteral("img_wd_bianji"));
    header->addSubview(edit);
    signLab = new Label(QRectF(edit->frame().right() + 6, edit->frame().top(), area.width() - 50 - 24, 36));
    signLab->setFont(Font::system(14));
    signLab->setTextColor(Color::white());
    signLab->setNumberOfLines(2);
    signLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->addSubview(signLab);
    auto *arrow = new ImageView(QRectF(area.right() - 10 - 18, area.center().y() - 10.5, 18, 21));
    arrow->setImageNamed(QStringLiteral("wd-tx-jiantou"));
    header->addSubview(arrow);
    // Added after the labels, the pencil and the arrow, so it lies above them and a tap anywhere
    // in the area opens the editing screen.
    auto *names = new Button(area);
    names->setAction([this] { changeSignBtnClick(); });
    header->addSubview(names);
    myTable->setTableHeaderView(header);
}

void MineViewController::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    showHeaderTexts();
    // Called without a login test here because getAmount makes its own.
    getAmount();
    // The page outlives a sign-out: without a member nothing is asked.
    if (Common::userIsLogin()) {
        getmessage();
        readUserGroupType();
    }
    const QString grouptype = AppState::shared()->grouptype.get();
    if (!grouptype.isEmpty()) {
        // Shows the list of the known type at once; the request started above refreshes it again
        // only if the server names another type.
        refresh(integerOf(grouptype));
        return;
    }
    // With no type known yet, the page falls back to the list of type 0.
    logoTitleArray = *MineRows::listFor(0);
    reloadTab();
}

void MineViewController::showHeaderTexts()
{
    const UserManager *user = UserManager::sharedUser();
    const QString signature = user->signature();
    signLab->setText(signature.isEmpty() ? QStringLiteral("这个人很懒，没有签名") : signature);
    const QString nickname = user->nick_name();
    // A null nickname leaves the label blank, while an empty one invites the member to set it.
    nickNameLab->setText(nickname.isNull() ? QString() : nickname.isEmpty() ? QStringLiteral("点击设置昵称") : nickname);
    // Right after a picked picture the avatar is left alone once, so the old logo does not replace
    // it; the flag is then raised for the next appearance.
    if (!huoquIma) {
        huoquIma = true;
        return;
    }
    const QImage placeholder = Images::named(QStringLiteral("img_touxiang_moren"));
    // The default picture goes up first, so an empty address or a failed load does not leave an
    // earlier picture standing.
    showAvatar(placeholder);
    const QString logo = user->userlogo();
    if (logo.isEmpty())
        return;
    // The load can answer after the page is gone, so the block holds a guarded pointer. It also
    // rechecks huoquIma, which a new upload may have lowered meanwhile.
    QPointer<MineViewController> self(this);
    ImageCache::shared().load(QUrl(logo), MemberRequests::forScreen(this), [self](const QImage &image) {
        if (self && !image.isNull() && self->huoquIma)
            self->showAvatar(image);
    }, mineFaceBtn->bounds().size().toSize());
}

void MineViewController::showAvatar(const QImage &image)
{
    // Scaled to cover the button without distortion: for 64 by 64, a picture of 200 by 100 becomes
    // 128 by 64.
    mineFaceBtn->setImage(image.scaled(mineFaceBtn->bounds().size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}

void MineViewController::getAmount()
{
    // The page outlives a sign-out; without a member there is no balance to ask.
    if (!Common::userIsLogin())
        return;
    if (AppState::shared()->isNotReachable()) {
        Common::showNoNetWorkView(QStringLiteral("哎呦，网络开小差了"));
        return;
    }
    // Stands in for the old balance until a reply with flag 1, or an announced balance, replaces
    // it.
    showWalletText(fetchingText);
    HttpSession::get(
        WalletApi::userAmount(), {}, WPHTTPSessionManager::memberClient(), MemberRequests::forScreen(this),
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            const QString flag = Strings::textForm(answer.value(QStringLiteral("flag")));
            // Flag -2 raises the shared alert's notice instead of touching the balance.
            if (flag == QLatin1String("-2"))
                CustomAlertView::sharedAlert()->droppedNotice();
            else if (flag == QLatin1String("1"))
                updataMoneyWithStr(Strings::textForm(answer.value(QStringLiteral("result"))));
        },
        {});
}

void MineViewController::updataMoneyWithStr(const QString &text) { showWalletText(QStringLiteral("%1 元宝").arg(text)); }

void MineViewController::showWalletText(const QString &text)
{
    // Kept even when no label exists: before the first row is drawn moneyLab is null, and
    // cellForRow later fills the label from here.
    m_balanceText = text;
    if (moneyLab)
        moneyLab->setText(text);
}

void MineViewController::getmessage()
{
    // Once the tab bar's number label is visible, neither the messages nor the notices are asked
    // for again from here.
    if (!TabBarRoot::numberLabIsHidden())
        return;
    QPointer<MineViewController> self(this);
    UnreadChecks::askUnreadMessages(this, [self](UnreadChecks::UnreadMessages answer, const QJsonValue &) {
        // No answer leaves the label as it is. This runs before the page is tested because the
        // label belongs to the tab bar root, not to the page.
        if (answer != UnreadChecks::UnreadMessages::NoAnswer)
            TabBarRoot::setNumberLabHidden(answer == UnreadChecks::UnreadMessages::None);
        // The notice check follows the message check whatever it answered, but needs the page to
        // be alive.
        if (self)
            self->readDataWithUrl();
    });
}

void MineViewController::readDataWithUrl() { UnreadChecks::checkNewNotices(this); }

void MineViewController::readUserGroupType()
{
    QPointer<MineViewController> self(this);
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/User/GetUserGroupType?guid=%2")
            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->guid())),
        {}, this,
        [self](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            if (Strings::integerValue(answer.value(QStringLiteral("flag"))) != 1)
                return;
            const qint64 grouptype = Strings::integerValue(answer.value(QStringLiteral("grouptype")));
            // An unchanged type ends here and spares the table a reload.
            if (grouptype == integerOf(AppState::shared()->grouptype.get()))
                return;
            // Only the redraw depends on the page; the type is stored below in any case, ready for
            // the next appearance.
            if (self)
                self->refresh(grouptype);
            AppState::shared()->grouptype = QString::number(grouptype);
        },
        {});
}

void MineViewController::refresh(qint64 grouptype)
{
    // A negative type has no list, so the current rows stay and are just reloaded.
    if (const std::optional<QList<MineRow>> rows = MineRows::listFor(grouptype))
        logoTitleArray = *rows;
    reloadTab();
}

void MineViewController::reloadTab()
{
    // The lists from listFor all contain the lucky draw, so the rule is applied at each reload,
    // and before reloadData, which makes the table read the array anew.
    MineRows::applyLuckyDrawRule(logoTitleArray, AppState::shared()->enabled);
    myTable->reloadData();
}

int MineViewController::numberOfRows(TableView &, int) { return int(logoTitleArray.size()); }

// Matches the cell's layout: 10 points of gap above a button 44 high.
qreal MineViewController::heightForRow(TableView &, const IndexPath &) { return 54; }

TableViewCell *MineViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<MineCell *>(table.dequeueReusableCell(MineCell::reuseIdentifier));
    const MineRow &row = logoTitleArray[indexPath.row];
    cell->logoImg->setImageNamed(row.logo);
    cell->titleLab->setText(row.title);
    const bool wallet = indexPath.row == 0;
    cell->contentLab->setHidden(!wallet);
    if (wallet) {
        moneyLab = cell->contentLab;
        moneyLab->setText(m_balanceText);
    } else if (moneyLab == cell->contentLab) {
        // Cells are reused. When the one that showed the balance now serves another row, the
        // pointer is dropped, or later balances would be written into that row's label.
        moneyLab = nullptr;
    }
    // The tag is set anew on each use and read at the tap, so a reused cell reports its current
    // position: the first row carries 1000, the fourth 1003.
    cell->backBtn->setTag(rowTagBase + indexPath.row);
    Button *button = cell->backBtn;
    button->setAction([this, button] { cellBtnClicked(button); });
    return cell;
}
