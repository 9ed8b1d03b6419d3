/*
 * Runs the recharge hub, where a channel is chosen and the matching payment screen is pushed on
 * the tab root's navigation. getPayNumbType() fetches the channels, channelsArrived() stores them
 * and selects the first online one, and the table callbacks draw from that store. The account
 * state, asked on each appearance and kept in AppState, gates both kinds of channel. The notice
 * follows a separate path: a daily check, a request, texts stored in the user defaults, then a
 * guide built over the window. Its labels and mask belong to the tab root, so different hubs share
 * one guide.
 */
#include "wallet/RechargeVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "customer_service/KeFuEntry.h"
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/PayTypes.h"
#include "wallet/RechargeCell.h"
#include "wallet/RechargeNotice.h"
#include "wallet/RechargeRecordVC.h"
#include "wallet/ReplyText.h"
#include "wallet/WalletApi.h"
#include "wallet/XianTableView.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString goPayCellIdentifier = QStringLiteral("RechargeGoPayCell");
const QString noticeTitleKey = QStringLiteral("czTitle");
const QString noticeTextKey = QStringLiteral("czMsg");
const QString noticeDayKey = QStringLiteral("today2");
const qreal channelRowHeight = 51;
const qreal goPayRowHeight = 70;
// Set locally when the hub loads, and left in place until the server gives a state;
// afterAccountCheck() answers it with a network alert.
const int accountUnknown = 10;
const int accountToComplete = 1;

qreal hubTop() { return Screen::isTallScreen() ? 88 : 64; }
qreal tabBarHeight() { return Screen::isTallScreen() ? 78 : 48; }

QString rechargeMask() { return UserManager::sharedUser()->rechargeMask(); }

void storeTodayAsAsked()
{
    // Kept as decimal text, which addLayerMaskWithdate() turns back into a number.
    UserDefaults::standard().setString(noticeDayKey, QString::number(RechargeNotice::dayStamp(Clock::now())));
}

Label *sectionTitle(const QString &text)
{
    auto *title = new Label(QRectF(15, 0, Screen::width() - 30, 50));
    title->setFont(Font::system(15));
    title->setTextColor(Color::rgb(51, 51, 51));
    title->setText(text);
    return title;
}

Button *imageButton(const QRectF &frame, const QString &image, const QString &pressed, const QString &name)
{
    auto *button = new Button(frame);
    // The button has images but no title, so this name is what assistive tools can read.
    button->setAccessibleName(name);
    button->setBackgroundImage(Images::named(image), Button::State::Normal);
    button->setBackgroundImage(Images::named(pressed), Button::State::Highlighted);
    return button;
}

}  // namespace

RechargeVC::RechargeVC(QObject *parent) : FatherViewController(parent), m_http(new AFHttpRequestManager(this)) {}

RechargeVC::~RechargeVC() = default;

void RechargeVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_cz_chongzhi_zi"));

    // The table fills the space between the navigation bar and the tab bar: on a normal screen 667
    // high, 667 - 64 - 48 = 555.
    tabelView = new Mytable(QRectF(0, hubTop(), Screen::width(), Screen::height() - hubTop() - tabBarHeight()));
    tabelView->setHidden(true);
    tabelView->setSeparatorStyle(TableView::SeparatorStyle::None);
    tabelView->setBackgroundColor(Color::rgb(235, 235, 235));
    tabelView->registerCell(RechargeCell::reuseIdentifier, [] { return new RechargeCell; });
    tabelView->registerCell(goPayCellIdentifier, [] {
        auto *cell = new TableViewCell(goPayCellIdentifier);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    view()->addSubview(tabelView);
    // The state is shared by the whole app, so a value left from before is dropped here;
    // viewWillAppear() then asks for the current one.
    AppState::shared()->state = accountUnknown;

    tishiLab = new Label(QRectF(0, 0, 200, 30));
    tishiLab->setFont(Font::system(14));
    tishiLab->setTextColor(Color::rgb(51, 51, 51));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setText(QStringLiteral("获取中..."));
    tishiLab->setCenter(tabelView->frame().center());
    view()->addSubview(tishiLab);

    tabelView->setTableFooterView(makeFooter());

    // One button serves for the life of the screen; cellForRow() puts it into the go-pay cell, so
    // it is not in any view yet.
    zhifuBut = imageButton(QRectF((Screen::width() - 248) / 2, 20, 248, 36), QStringLiteral("img_cz_quzhifu"),
                           QStringLiteral("img_cz_quzhifu_an"), QStringLiteral("去支付"));
    zhifuBut->setAction([this] { gozhifuAction(); });

    // enterType is read here and below, so it must be set before the view loads. A pushed hub gets
    // a back button and a table that leaves no room for the tab bar.
    if (enterType != 0) {
        setNavLeftMenuBtn(QStringLiteral("back"));
        tabelView->setFrame(QRectF(0, 64, Screen::width(), Screen::height() - 64));
    }
    PayType = 0;
    if (AppState::shared()->isNotReachable())
        Common::showNoNetWorkView(QStringLiteral("哎呦，网络开小差了"));
    tabelView->setDataSource(this);
    tabelView->setDelegate(this);
    // With enterType 0 nothing is asked here: the table stays hidden behind the hint until
    // something else calls getPayNumbType() and its answer arrives.
    if (enterType != 0)
        getPayNumbType();
    initHub();
}

// The centres of the two buttons lie 80 to the left and right of the middle: at a width of 375
// they start at 48.5 and 208.5.
View *RechargeVC::makeFooter()
{
    auto *footer = new View(QRectF(0, 0, Screen::width(), 60));
    const qreal middle = Screen::width() / 2;
    Button *records = imageButton(QRectF(middle - 80 - 59, 10, 118, 40), QStringLiteral("img_cz_chakanjilu"),
                                  QStringLiteral("img_cz_chakanjilu_an"), QStringLiteral("查看记录"));
    records->setAction([this] { jiluAction(); });
    footer->addSubview(records);
    lianxikefu = imageButton(QRectF(middle + 80 - 59, 10, 118, 40), QStringLiteral("img_cz_lianxikefu"),
                             QStringLiteral("img_cz_lianxikefu_an"), QStringLiteral("联系客服"));
    lianxikefu->setAction([this] { kefuActionWith(lianxikefu); });
    footer->addSubview(lianxikefu);
    return footer;
}

void RechargeVC::initHub() { hud = KeFuEntry::initHub(view()); }

void RechargeVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    // noticeArrived() reads this when a first notice comes in, as the reply may arrive after the
    // member has left the hub.
    appear = true;
    askAccountState();
}

void RechargeVC::viewDidAppear(bool animated)
{
    FatherViewController::viewDidAppear(animated);
    addLayerMaskWithdate();
    const TabBarRoot *tabBar = AppState::shared()->customTabBar;
    // A hub seen while another tab is selected shows the stored notice straight away, without
    // waiting for the request above.
    if (tabBar && tabBar->selectedIndex() != 1)
        xianshimengban();
}

void RechargeVC::viewWillDisappear(bool animated)
{
    FatherViewController::viewWillDisappear(animated);
    appear = false;
}

void RechargeVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// The answer arrives later, and a reply whose flag is not 1 leaves the state untouched. After a
// fresh load that means accountUnknown, so payment stays closed until an appearance brings a good
// reply.
void RechargeVC::askAccountState()
{
    m_http->httpGetManager(WalletApi::oauthUserState(), {}, this, [](const QJsonValue &reply) {
        const QJsonObject object = reply.toObject();
        if (Strings::integerValue(object.value(QLatin1String("flag"))) == 1)
            AppState::shared()->state = int(Strings::integerValue(object.value(QLatin1String("state"))));
    }, {});
}

void RechargeVC::getPayNumbType()
{
    m_http->httpGetManager(WalletApi::payState(), {}, this, [this](const QJsonValue &reply) {
        const QJsonObject object = reply.toObject();
        // A value of its own, copied into the worker's function, which may run after this handler
        // has returned.
        const QJsonValue result = object.value(QLatin1String("result"));
        // nullopt means refused, which differs from an accepted reply with no channels: that one
        // empties the sections.
        if (Strings::integerValue(object.value(QLatin1String("flag"))) != 1 || !result.isArray())
            return channelsArrived(std::nullopt);
        // The channels are read on a worker.
        dispatch::globalAsync(this, [result] { return RechargeChannels::fromResult(result.toArray()); },
                              [this](RechargeChannels channels) { channelsArrived(std::move(channels)); });
    }, {});
}

// Every answer ends the waiting state, a refused one too. After a refusal the channels from an
// earlier reply stay in the table.
void RechargeVC::channelsArrived(std::optional<RechargeChannels> channels)
{
    tishiLab->setHidden(true);
    tabelView->setHidden(false);
    if (!channels)
        return;
    m_channels = std::move(*channels);
    // Each accepted reply moves the choice back to row 0, since an old row number may mean another
    // channel in the new list. It comes before the reload because the check mark is drawn from
    // seleType.
    if (m_channels.onlineCount() > 0)
        selectOnline(0);
    tabelView->reloadData();
}

// Keeps the row and the values gozhifuAction() passes on in step. The arrays are parallel, so one
// row index reads them all; the caller makes sure that the row exists.
void RechargeVC::selectOnline(int row)
{
    seleType = row;
    PayType = Strings::integerValue(m_channels.type1Pay.at(row));
    zhifuname = Strings::integerValue(m_channels.typeNew1.at(row));
    remarkStr = replyText(m_channels.strArr.at(row));
}

// Section numbers shift with the content: with no online channels, section 0 is the offline one.
// The table callbacks ask here instead of comparing with a fixed number.
bool RechargeVC::isOnlineSection(int section) const { return section == 0 && m_channels.onlineCount() > 0; }

int RechargeVC::numberOfSections(TableView &)
{
    return (m_channels.onlineCount() > 0 ? 1 : 0) + (m_channels.offlineCount() > 0 ? 1 : 0);
}

int RechargeVC::numberOfRows(TableView &, int section)
{
    // The extra online row holds the go-pay button: 2 online channels give 3 rows, 51, 51 and 70
    // high, with the button in row 2.
    return isOnlineSection(section) ? m_channels.onlineCount() + 1 : m_channels.offlineCount();
}

qreal RechargeVC::heightForRow(TableView &, const IndexPath &indexPath)
{
    return isOnlineSection(indexPath.section) && indexPath.row == m_channels.onlineCount() ? goPayRowHeight
                                                                                             : channelRowHeight;
}

qreal RechargeVC::heightForHeader(TableView &, int) { return 50; }

View *RechargeVC::viewForHeader(TableView &, int section)
{
    auto *header = new View(QRectF(0, 0, Screen::width(), 50));
    header->setBackgroundColor(Color::rgb(235, 235, 235));
    header->addSubview(sectionTitle(isOnlineSection(section) ? QStringLiteral("线上充值") : QStringLiteral("线下充值")));
    return header;
}

TableViewCell *RechargeVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    const bool online = isOnlineSection(indexPath.section);
    // This row lies past the end of the channel arrays, so it must be handled before they are read
    // below.
    if (online && indexPath.row == m_channels.onlineCount()) {
        TableViewCell *cell = table.dequeueReusableCell(goPayCellIdentifier);
        cell->addSubview(zhifuBut);
        return cell;
    }
    auto *cell = static_cast<RechargeCell *>(table.dequeueReusableCell(RechargeCell::reuseIdentifier));
    const QJsonArray &kinds = online ? m_channels.typeNew1 : m_channels.typeNew2;
    const QJsonArray &names = online ? m_channels.type1Name : m_channels.type2Name;
    cell->image->setImageNamed(PayTypes::icon(int(Strings::integerValue(kinds.at(indexPath.row)))));
    cell->zhifuLab->setText(replyText(names.at(indexPath.row)));
    // A reused cell may come from the other section, so the offset, the check mark's visibility
    // and its selection are set on every pass.
    cell->rightDis = online ? 30 : 10;
    cell->imgB->setHidden(!online);
    cell->imgB->setSelected(online && indexPath.row == seleType);
    cell->setNeedsLayout();
    return cell;
}

void RechargeVC::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    table.deselectRow(indexPath, false);
    if (isOnlineSection(indexPath.section)) {
        // A tap on the go-pay row beside its button changes nothing; the button has its own
        // action.
        if (indexPath.row < m_channels.onlineCount()) {
            selectOnline(indexPath.row);
            // The old row has to lose its check mark as well as the new one gain it.
            tabelView->reloadData();
        }
        return;
    }
    const int row = indexPath.row;
    // The screen is created inside the function, so a refused account leaves nothing to clean up.
    // Kind, maximum and minimum come from the offline arrays at the same row, with the minimum in
    // xinArrXia.
    afterAccountCheck([this, row] {
        auto *accounts = new XianTableView;
        accounts->payType = int(Strings::integerValue(m_channels.typeNew2.at(row)));
        accounts->max = Strings::doubleValue(m_channels.maxArrXia.at(row));
        accounts->min = Strings::doubleValue(m_channels.xinArrXia.at(row));
        pushOnTabRoot(accounts);
    });
}

// `open` runs before this returns or not at all. State 1 brings up the tab root's registration
// prompt, state 10 the network alert, and other values run `open`.
void RechargeVC::afterAccountCheck(const std::function<void()> &open)
{
    const int state = AppState::shared()->state;
    if (state == accountToComplete) {
        if (TabBarRoot *tabBar = AppState::shared()->customTabBar)
            tabBar->tanchuNewUserReg();
    } else if (state == accountUnknown) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("网络不畅,请稍后再试"),
                                                           CustomAlertView::OkBlock());
    } else {
        open();
    }
}

// Sends the values selectOnline() stored last together with the full online arrays. Note the
// crossing names: the hub's PayType becomes `type`, and zhifuname becomes `payType`.
void RechargeVC::gozhifuAction()
{
    afterAccountCheck([this] {
        auto *amount = new ChatRechargeVC;
        amount->type = PayType;
        amount->typeArr = m_channels.type1Pay;
        amount->maxArr = m_channels.maxArr;
        amount->minArr = m_channels.xinArr;
        amount->payType = zhifuname;
        amount->resolveType = m_channels.ResolveType;
        amount->remarkStr = remarkStr;
        pushOnTabRoot(amount);
    });
}

// Takes over `screen`: it is either pushed or deleted here, so callers must not use the pointer
// afterwards.
void RechargeVC::pushOnTabRoot(ViewController *screen)
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    if (!tabBar || !tabBar->navigationController()) {
        delete screen;
        return;
    }
    tabBar->navigationController()->pushViewController(screen, true);
}

// The records open without the account check, unlike the payment screens.
void RechargeVC::jiluAction() { pushOnTabRoot(new RechargeRecordVC); }

// The hub shows its indicator only; its button stays as it is.
void RechargeVC::kefuActionWith(Button *)
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    KeFuEntry::open(KeFuEntry::Policy::recharge(), {tabBar ? tabBar->navigationController() : nullptr, nullptr, nullptr, hud, {}});
}

void RechargeVC::addLayerMaskWithdate()
{
    // With nothing stored the text converts to 0, which is before any current day, so the first
    // visit asks. Later the stored stamp equals today's until midnight in GMT+8, when today's
    // grows by 86400 and the hub asks again.
    const qint64 asked = UserDefaults::standard().stringForKey(noticeDayKey).toLongLong();
    if (asked < RechargeNotice::dayStamp(Clock::now()))
        readRechargeMsg();
}

void RechargeVC::readRechargeMsg()
{
    m_http->httpGetManager(WalletApi::transBankRate(), {}, this, [this](const QJsonValue &reply) {
        noticeArrived(reply);
    }, {});
}

// A refusal switches the notice off and counts as today's asking. An accepted reply leaves the day
// stamp alone; it is stored when the guide is closed, so later appearances ask again until then.
void RechargeVC::noticeArrived(const QJsonValue &reply)
{
    const QJsonObject object = reply.toObject();
    UserManager *user = UserManager::sharedUser();
    UserDefaults &defaults = UserDefaults::standard();
    if (Strings::integerValue(object.value(QLatin1String("flag"))) != 1) {
        user->setRechargeMask(QStringLiteral("0"));
        storeTodayAsAsked();
        return;
    }
    const QString title = replyText(object.value(QLatin1String("title")));
    const QString text = replyText(object.value(QLatin1String("msg")));
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    // Applies to the very first notice, while no title is stored, and only with the hub on screen.
    // The title must therefore be tested before it is written below.
    if (defaults.stringForKey(noticeTitleKey).isEmpty() && tabBar && !tabBar->czmask && appear && tabBar->cztitle
        && tabBar->czlab1) {
        tabBar->cztitle->setText(title);
        tabBar->czlab1->setText(text);
        sethangjianju(tabBar->czlab1);
        addLayerMask();
    }
    defaults.setString(noticeTitleKey, title);
    defaults.setString(noticeTextKey, text);
    // The old switch is read before it is overwritten. If it was empty or "0", the guide is tried
    // again now that the texts are stored and the switch is "1"; with "0" still set,
    // addLayerMask() would turn it down.
    const QString mask = rechargeMask();
    user->setRechargeMask(QStringLiteral("1"));
    if (mask.isEmpty() || mask == QLatin1String("0"))
        xianshimengban();
}

void RechargeVC::xianshimengban()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    const QString title = UserDefaults::standard().stringForKey(noticeTitleKey);
    // The title and text labels exist once, so a second guide would pull them out of the one
    // already showing.
    if (!tabBar || !tabBar->cztitle || !tabBar->czlab1 || title.isEmpty() || tabBar->czmask)
        return;
    tabBar->cztitle->setText(title);
    tabBar->czlab1->setText(UserDefaults::standard().stringForKey(noticeTextKey));
    sethangjianju(tabBar->czlab1);
    addLayerMask();
}

// Works on the text the label already holds, so it must follow setText(). It must also come before
// addLayerMask(), which measures the label with its final line spacing.
void RechargeVC::sethangjianju(Label *label) { label->setAttributedText(RechargeNotice::highlighted(label->text())); }

// Expects the labels to be filled already. The mask is recorded in czmask on the tab root, where
// every hub looks before it opens another.
void RechargeVC::addLayerMask()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    if (!tabBar || !tabBar->cztitle || !tabBar->czlab1 || rechargeMask() == QLatin1String("0"))
        return;
    // False while the guide is open; removeLayerMask() sets it back to true.
    tabBar->yanchiC = false;
    Window *window = Window::key();
    QRectF maskFrame = Screen::bounds();
    // On tab 1 the mask ends 48 above the bottom of the screen, and czdiImag is added before it.
    if (tabBar->selectedIndex() == 1) {
        maskFrame.setHeight(maskFrame.height() - 48);
        if (tabBar->czdiImag)
            window->addSubview(tabBar->czdiImag);
    }
    auto *mask = new View(maskFrame);
    mask->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
    mask->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { removeLayerMask(); }));
    window->addSubview(mask);
    tabBar->czmask = mask;
    const qreal textWidth = Screen::width() - 16 - 20;
    // The height limit of 1e6 leaves the text free to take as many lines as it needs; the panel is
    // then sized from the result.
    buildGuide(mask, tabBar->czlab1->sizeThatFits(QSizeF(textWidth, 1e6)).height());
}

// Laid out from the bottom up, so a longer text makes the panel grow upwards while the row and
// arrow stay put. With a width of 375 and a text height of 60, the row starts at 476, the arrow at
// 476 - 10 - 24 = 442, and the panel, 125 high, at 317.
void RechargeVC::buildGuide(View *mask, qreal textHeight)
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    const bool narrow = Screen::width() <= 320;
    const qreal width = Screen::width() - 16;

    auto *row = new View(QRectF(8, narrow ? 421 : 476, width, narrow ? 40 : 51));
    row->setBackgroundColor(Color::white());
    row->setCornerRadius(3);
    auto *icon = new ImageView(QRectF(15, (row->frame().height() - 25) / 2, 25, 25));
    icon->setImageNamed(QStringLiteral("img_cz_xx_yinhangzhuanzhang-1"));
    icon->setContentMode(ImageView::ContentMode::AspectFit);
    row->addSubview(icon);
    auto *name = new Label(QRectF(52, 0, width - 62, row->frame().height()));
    name->setFont(Font::system(14));
    name->setTextColor(Color::rgb(51, 51, 51));
    name->setText(QStringLiteral("银行转账"));
    row->addSubview(name);
    mask->addSubview(row);

    auto *arrow = new ImageView(QRectF((Screen::width() - 29) / 2, row->frame().top() - 10 - 24, 29, 24));
    arrow->setImageNamed(QStringLiteral("img_czts_jiantou_lan"));
    mask->addSubview(arrow);

    // 65 is the title's 44, the 20 of padding around the text and 1 left free below the text
    // panel.
    const qreal panelHeight = textHeight + 65;
    auto *panel = new View(QRectF(8, arrow->frame().top() - panelHeight, width, panelHeight));
    panel->setBackgroundColor(Color::rgb(78, 132, 255));
    panel->setCornerRadius(3);
    // Both labels are borrowed from the tab root, and their frames are relative to the panels that
    // hold them here.
    tabBar->cztitle->setFrame(QRectF(0, 0, width, 44));
    panel->addSubview(tabBar->cztitle);
    auto *textPanel = new View(QRectF(1, 44, width - 2, textHeight + 20));
    // The text label is white: the panel lets the blue through.
    textPanel->setBackgroundColor(Color::rgb(255, 255, 255, 0.15));
    textPanel->setCornerRadius(3);
    // An inset of 10 on both sides within the text panel, itself 2 narrower than the panel: 359 -
    // 2 - 20 = 337.
    tabBar->czlab1->setFrame(QRectF(10, 10, width - 22, textHeight));
    textPanel->addSubview(tabBar->czlab1);
    panel->addSubview(textPanel);
    mask->addSubview(panel);
}

// Closing is what marks the notice as seen: the stamp stored at the end keeps
// addLayerMaskWithdate() from asking again until the next day in GMT+8.
void RechargeVC::removeLayerMask()
{
    TabBarRoot *tabBar = AppState::shared()->customTabBar;
    if (!tabBar)
        return;
    tabBar->closeRechargeOverlay();
    if (tabBar->czdiImag)
        tabBar->czdiImag->removeFromSuperview();
    tabBar->yanchiC = true;
    storeTodayAsAsked();
}
