/*
 * Joins the room screen to its ChatRoom. viewDidLoad makes the model, connects its signals in
 * wireRoom and then builds the views; taps go the other way, to the model, the betting panel, the
 * mute helper or the drop-downs. Follow and mute requests arrive as model signals, pass through an
 * alert and end in a call to touZhuPanel or jinYan. Alert and hook callbacks can run after the
 * screen is gone, so they hold a QPointer and test it before acting.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "chatroom/views/BettingPanel.h"
#include "chatroom/ChatRoomJinYan.h"
#include "chatroom/BetOrder.h"
#include "chatroom/FollowRule.h"
#include "betting/RecentlyTenQiView.h"
#include "chatroom/menu/RoomDropDowns.h"
#include "ui/EmojiTextMeasurer.h"
#include "betting/DanShuangImageView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/core/NotificationCenter.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"

ChatRoomViewController::ChatRoomViewController(QObject *parent) : ViewController(parent) {}

ChatRoomViewController::~ChatRoomViewController()
{
    // The observers added in viewDidLoad capture a bare `this`; they are registered under it, so
    // this one call removes them before the object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
    // A QPointer, so this is false both when the screen never loaded and when the table was
    // deleted first. A table that is still alive must not keep pointers to this object.
    if (chatTableView) {
        chatTableView->setDataSource(nullptr);
        chatTableView->setDelegate(nullptr);
    }
}

void ChatRoomViewController::viewDidLoad()
{
    m_room = std::make_unique<ChatRoom>(m_inputs, std::make_shared<EmojiTextMeasurer>(), Screen::width());
    // The signals are connected first, so one emitted during the model's own viewDidLoad still
    // reaches its slot.
    wireRoom();
    m_room->viewDidLoad();

    auto *background = new ImageView(Screen::bounds());
    background->setBackgroundColor(Color::rgb(235, 235, 235));
    view()->addSubview(background);

    const qreal top = listTop();
    // The table runs from listTop() down and leaves 44 points plus barMargin() free below it. On a
    // screen 800 high with a top of 120 and a margin of 34 it is 602 high.
    chatTableView = new Mytable(QRectF(0, top, Screen::width(), Screen::height() - top - 44 - barMargin()));
    chatTableView->setBackgroundColor(Color::clear());
    chatTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    chatTableView->setAllowsSelection(false);
    chatTableView->setDataSource(this);
    chatTableView->setDelegate(this);
    view()->addSubview(chatTableView);

    buildHeaderView();
    buildNavView();
    addInputChatView();
    someSet();
    buildTouZhuView();
    buildFaceBoard();
    jinYan = new ChatRoomJinYan(this, m_inputs.roomID);
    initHub();
    // The callback holds the model weakly, so a draw result that comes after the room is gone is
    // dropped. rightMenuBtn and sanJiaoImg start out null and are read here, so this has to follow
    // the calls that build the views.
    QPointer<ChatRoom> room(m_room.get());
    dropDowns = new RoomDropDowns({this, rightMenuBtn, sanJiaoImg, m_inputs.lotteryID, [room](const Lottery10Model &newest) {
                                       if (room)
                                           room->lastqi(newest);
                                   }});
    showHeader();

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::willShowNotification, [this](const QVariant &info) { keyboardWillShow(info); });
    center.addObserver(this, Keyboard::willHideNotification, [this](const QVariant &info) { keyboardWillHide(info); });
    // This only turns the red dot on; viewDidAppear puts the plain picture back once the shared
    // flag is cleared.
    center.addObserver(this, QStringLiteral("isHaveKeFuMessage"), [this](const QVariant &) {
        keFuMenuBtn->setBackgroundImage(Images::named(QStringLiteral("nav_kefu_hongdian")));
    });
}

void ChatRoomViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    m_room->viewDidAppear();
    addbackTiShiImgChat();
    // Read from the shared flag at each appearance, so a change made while another screen was on
    // top shows here too.
    keFuMenuBtn->setBackgroundImage(Images::named(
        AppState::shared()->isHaveKeFuMessage ? QStringLiteral("nav_kefu_hongdian") : QStringLiteral("nav_kefu")));
}

void ChatRoomViewController::wireRoom()
{
    ChatRoom *room = m_room.get();
    connect(room, &ChatRoom::headerChanged, this, &ChatRoomViewController::showHeader);
    connect(room, &ChatRoom::toast, this, &ChatRoomViewController::showToast);
    connect(room, &ChatRoom::alert, this, [](const QString &title, const QString &text) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(title, text, nullptr);
    });
    connect(room, &ChatRoom::winLossAnimation, this, &ChatRoomViewController::suoxiaoWith);
    connect(room, &ChatRoom::followRequested, this, &ChatRoomViewController::showFollowDialog);
    connect(room, &ChatRoom::muteDialogRequested, this, &ChatRoomViewController::showMuteDialog);
    connect(room, &ChatRoom::issueForPickers, this,
            [this](const QString &issue) { touZhuPanel->danShuangImgView()->setIssueStr(issue); });
    connect(room, &ChatRoom::playOdds, this,
            [this](const QJsonValue &danShuang, const QJsonValue &shuZi, const QJsonValue &teShu) {
                touZhuPanel->danShuangImgView()->sendPlayOdds(danShuang);
                touZhuPanel->shuZiImgView()->sendShuZiPlayOdds(shuZi);
                touZhuPanel->teShuImgView()->sendTeShuPlayOdds(teShu);
            });
    RoomMessageList &list = room->list();
    connect(&list, &RoomMessageList::rowsChanged, this, &ChatRoomViewController::rowsChanged);
    connect(&list, &RoomMessageList::rowChanged, this, [this](qsizetype index) {
        // The index counts the list's present rows, so the table must catch up before the reload.
        // If the list has dropped two old rows the table still shows, list index 5 is still table
        // row 7.
        applyRows();
        chatTableView->reloadRows({IndexPath{0, int(index)}});
    });
    connect(&list, &RoomMessageList::scrollToLastRow, this, &ChatRoomViewController::scrollToLastRow);
}

void ChatRoomViewController::showToast(ChatRoom::Toast slot, const QString &text)
{
    if (slot == ChatRoom::Toast::Long)
        Common::showNoNetWorkView(text);
    else
        Common::showLoginXmppSuccView(text);
}

// Checks the bet against the panel's rule pages before asking the member. A rule with a refusal
// ends here with its text in an alert. A card that BetCard::parse can't read still gets the
// confirmation, with oddsText left empty.
void ChatRoomViewController::showFollowDialog(const MessageModel &card)
{
    // The confirmation names the room's odds, which the follow sends.
    QString oddsText;
    if (const std::optional<BetCard> read = BetCard::parse(card.messageContent())) {
        const FollowRule rule = FollowRule::lookUp(*read, touZhuPanel->rulePages());
        if (!rule.refusal.isEmpty())
            return CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), rule.refusal, nullptr);
        oddsText = rule.oddsText;
    }
    // The dialog's answer comes after this function has returned, so the callback keeps its own
    // copy of the card and only a weak pointer to the screen.
    QPointer<ChatRoomViewController> self(this);
    CustomAlertView::sharedAlert()->followWithModel({card.messageFrom(), card.messageContent(), oddsText},
                                                    [self, card](const QString &) {
                                                        if (self)
                                                            self->touZhuPanel->genTouZhu(card);
                                                    });
}

// The state string the dialog returns decides what follows: "1" sends the request at once, "3"
// asks for a second confirmation first, and any other value does nothing. The member is captured
// by value because both answers come later.
void ChatRoomViewController::showMuteDialog(const RowAvatar &member)
{
    QPointer<ChatRoomViewController> self(this);
    CustomAlertView::sharedAlert()->jinYanView(
        member.faceUrlStr, member.nickNameStr, member.userAccount,
        [self, member](const QString &timeNum, const QString &reason, const QString &state) {
            if (!self)
                return;
            if (state == QLatin1String("1")) {
                self->jinYan->requestJinYanMember(member.userMemberID, member.nickNameStr, timeNum, reason, state);
            } else if (state == QLatin1String("3")) {
                CustomAlertView::sharedAlert()->alertViewWithTitle(
                    QStringLiteral("提示"), QStringLiteral("你确定要封禁“%1”用户么?").arg(member.nickNameStr), true,
                    [self, member, timeNum, reason, state](const QString &) {
                        // Tested again, because the screen can close between the first answer and
                        // this one.
                        if (!self)
                            return;
                        self->jinYan->requestJinYanMember(member.userMemberID, member.nickNameStr, timeNum, reason,
                                                          state);
                        CustomAlertView::sharedAlert()->fengJinViewDismiss();
                    });
            }
        });
}

void ChatRoomViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void ChatRoomViewController::rightMenuBtnClick() { dropDowns->rightMenuBtnClick(); }

// The hook is optional. Without it hud stays null, and keFuMenuBtnClick passes that null on to the
// open hook.
void ChatRoomViewController::initHub()
{
    const AppHooks::RoomCustomerServiceEntry &entry = AppHooks::installed().roomCustomerService;
    if (entry.initHub)
        hud = entry.initHub(view());
}

void ChatRoomViewController::keFuMenuBtnClick()
{
    const AppHooks::RoomCustomerServiceEntry &entry = AppHooks::installed().roomCustomerService;
    // With no open hook installed, the button does nothing.
    if (!entry.open)
        return;
    QPointer<ChatRoomViewController> self(this);
    // The room is marked as coming back from the service chat only when the hook runs this
    // callback, not on the tap itself.
    entry.open(this, keFuMenuBtn, hud, m_inputs.roomID, [self] {
        if (self)
            self->m_room->setIsBackKeFu(true);
    });
}

void ChatRoomViewController::recentlyTenQiBtnClick() { dropDowns->recentlyTenQiBtnClick(); }
