/*
 * Shows text alerts one after another and fronts the card pop-ups. A text alert becomes a Request
 * in m_waiting; presentNextIfIdle takes the oldest when m_blackView is null, present builds its
 * panel over a dark view and slides this full-screen view up, and a button press ends in close,
 * which slides it down, clears the shown state, runs the callbacks and turns to the queue again.
 * m_blackView therefore doubles as the sign that an alert is up. Card pop-ups take another path:
 * separate objects sharing one CardStage, with methods here that forward to them.
 */
#include "ui/CustomAlertView.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "Common/AppHooks.h"
#include "ui/AlertPanel.h"
#include "ui/CardStage.h"
#include "ui/DroppedNoticePopup.h"
#include "ui/NicknamePopup.h"
#include "ui/UpdatePrompt.h"

namespace {

const QString &okText()
{
    static const QString text = QStringLiteral("一点击");
    return text;
}

void discard(View *view)
{
    if (!view)
        return;
    // The view leaves the screen at once but is destroyed later from the event loop, so code of
    // its own that is still running can finish.
    view->removeFromSuperview();
    view->deleteLater();
}

// An update card of `Card` and its one button.
template <typename Card>
UpdatePrompt::MakeCard cardPressedBy(Button *Card::*button)
{
    // The pointer to member picks the button out of the finished card and hands it back through
    // `pressed`, so one UpdatePrompt class serves both card types.
    return [button](Button *&pressed) {
        auto *card = new Card;
        pressed = card->*button;
        return card;
    };
}

}  // namespace

// m_stage has to be declared before the pop-ups in the class, since members are initialised in
// that order and the pop-ups are given *m_stage. The dropped and nickname pop-ups call each other
// through `this`, so the callbacks find the other one when they run, not when they are built.
CustomAlertView::CustomAlertView()
    : View(QRectF(0, Screen::height(), Screen::width(), Screen::height())), m_stage(new CardStage(this)),
      m_follow(new FollowBetPopup(*m_stage, this)),
      m_dropped(new DroppedNoticePopup(*m_stage, this, [this] { quxiaoActionForNick(); }, this)),
      m_download(new UpdatePrompt(*m_stage, cardPressedBy(&UrlDownView::downAction), this)),
      m_update(new UpdatePrompt(*m_stage, cardPressedBy(&UpdateVersions::quedingBut), this)),
      m_nickname(new NicknamePopup(*m_stage, [this] { droppedNotice(); }, this)), m_mute(new MutePopup(*m_stage, this))
{
    setBackgroundColor(Color::clear());
}

CustomAlertView *CustomAlertView::sharedAlert()
{
    // The QPointer turns null if the view is destroyed, and the next call then makes a new one.
    static QPointer<CustomAlertView> instance;
    if (!instance)
        instance = new CustomAlertView;
    // A button type lasts for one use: a caller sets butType after this call and before asking for
    // the alert, as fetching the shared view again wipes it.
    instance->butType.clear();
    return instance;
}

void CustomAlertView::alertViewWithTitle(const QString &title, const QString &contentText, OkBlock clickOkBlock)
{
    Request request = message(title, AttributedString(contentText), std::move(clickOkBlock));
    // The type is copied into the request because the alert may wait in the queue while butType is
    // cleared or set for another one.
    request.butType = butType;
    enqueue(std::move(request));
}

void CustomAlertView::alertViewWithTitle(const QString &title, const AttributedString &attstr, OkBlock clickOkBlock)
{
    Request request = message(title, attstr, std::move(clickOkBlock));
    // In this overload "1" is the one type passed on; with another value the request keeps its
    // default.
    if (butType == QLatin1String("1"))
        request.butType = butType;
    enqueue(std::move(request));
}

void CustomAlertView::alertViewWithTitle(const QString &title, const QString &contentText, bool cancelBtn,
                                         OkBlock clickOkBlock)
{
    Request request = message(title, AttributedString(contentText), std::move(clickOkBlock));
    request.withCancel = cancelBtn;
    enqueue(std::move(request));
}

void CustomAlertView::alertnoticeViewWithTitle(const QString &title, const QString &titleOne,
                                               const QString &contentText, const QString &time,
                                               OkBlock clickOkBlock)
{
    Request request = message(title, AttributedString(contentText), std::move(clickOkBlock));
    request.form = Form::Notice;
    request.titleOne = titleOne;
    request.time = time;
    enqueue(std::move(request));
}

void CustomAlertView::yuebuzuViewWithTitle(const QString &title, const QString &contentText, OkBlock clickOkBlock)
{
    Request request = message(title, AttributedString(contentText), std::move(clickOkBlock));
    request.form = Form::Recharge;
    request.butType = butType;
    enqueue(std::move(request));
}

CustomAlertView::Request CustomAlertView::message(const QString &title, const AttributedString &content, OkBlock ok)
{
    // Fills in what the alert forms have in common; the callers then set the form and the fields
    // special to it.
    Request request;
    request.title = title;
    request.content = content;
    request.ok = std::move(ok);
    return request;
}

void CustomAlertView::enqueue(Request request)
{
    m_waiting.push_back(std::move(request));
    presentNextIfIdle();
}

void CustomAlertView::presentNextIfIdle()
{
    // m_blackView stays set until the closing animation has ended, so a request made during the
    // slide down waits as well.
    if (m_blackView || m_waiting.empty())
        return;
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    present(request);
}

QRectF CustomAlertView::parkedFrame() const
{
    // One full screen height below the visible area: the slide up starts here and the slide down
    // ends here.
    return QRectF(0, Screen::height(), Screen::width(), Screen::height());
}

void CustomAlertView::present(const Request &request)
{
    // The block is kept in a member because the request is gone by the time a button is pressed.
    m_shownOk = request.ok;
    setFrame(parkedFrame());
    setBackgroundColor(Color::clear());

    Window *window = Window::key();
    m_blackView = new View(Screen::bounds());
    m_blackView->setBackgroundColor(Color::clear());
    // The dark view goes in before this view, so the panel lies above it and takes the touches.
    window->addSubview(m_blackView);
    window->addSubview(this);

    AlertPanel panel;
    switch (request.form) {
    case Form::Notice:
        panel = AlertPanels::notice(this, request.title, request.titleOne, request.content.string(), request.time);
        break;
    case Form::Recharge:
        panel = AlertPanels::recharge(this, request.title, request.content.string(), request.butType, this);
        break;
    case Form::Message:
        panel = AlertPanels::message(this, request.title, request.content, request.butType, request.withCancel);
        break;
    }
    m_panelRoot = panel.root;
    m_tishiImag = panel.panel;
    // The buttons are wired here, whichever form built the panel; a cancel button is optional, the
    // OK button is not.
    panel.okButton->setAction([this] { DetermineTishi(); });
    if (panel.cancelButton)
        panel.cancelButton->setAction([this] { cancelBtnClick(); });
    show();
}

void CustomAlertView::show()
{
    // Without an alert to show, sliding the empty view in would block the screen.
    if (!m_blackView)
        return;
    Animation::animate(this, 0.4, [this] {
        m_blackView->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        setFrame(Screen::bounds());
    });
}

void CustomAlertView::DetermineTishi()
{
    butType.clear();
    // The OK path runs the block kept by present; cancelBtnClick passes false instead, and the
    // block is dropped without being run.
    close(0.4, true);
}

void CustomAlertView::cancelBtnClick()
{
    butType.clear();
    close(0.5, false);
}

void CustomAlertView::ct_textDisplayView(CTTextDisplayView *, const QMap<QString, QString> &obj)
{
    // Only a tap on this exact link text leads on; other links leave the alert as it is.
    if (obj.value(QStringLiteral("value")) != u"请前往充值")
        return;
    const auto openRechargeHub = [] {
        if (const auto &open = AppHooks::installed().openRechargeHub)
            open(1);
    };
    // With no alert up, close would return without running its last argument, so the hub is opened
    // directly. Otherwise it opens after the alert has slid away. Without an installed hook
    // nothing opens.
    if (!m_blackView) {
        openRechargeHub();
        return;
    }
    close(0.3, false, openRechargeHub);
}

void CustomAlertView::close(double durationSec, bool runBlock, std::function<void()> afterwards)
{
    // A second press during the slide down ends here, so the callbacks run once per alert.
    if (!m_blackView || m_closing)
        return;
    m_closing = true;
    Animation::animate(
        this, durationSec,
        [this] {
            m_blackView->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            setFrame(parkedFrame());
        },
        [this, runBlock, afterwards = std::move(afterwards)](bool) {
            // The shown state is cleared before the callbacks because they may ask for another
            // alert. If B is waiting and A's block asks for C, C joins the queue behind B and B is
            // presented at once.
            discard(m_panelRoot);
            discard(m_blackView);
            m_panelRoot = nullptr;
            m_tishiImag = nullptr;
            m_blackView = nullptr;
            m_closing = false;
            // The block moves into a local first, since an alert presented from inside it puts its
            // own block into m_shownOk.
            const OkBlock ok = runBlock ? std::move(m_shownOk) : OkBlock();
            m_shownOk = {};
            if (ok)
                ok(okText());
            if (afterwards)
                afterwards();
            // Does nothing when a callback has already brought up the next alert.
            presentNextIfIdle();
        });
}

void CustomAlertView::sethangjianju(Label *label)
{
    label->setLineSpacing(6);
    label->setTextAlignment(Qt::AlignLeft);
}

// The card pop-ups, each on its own class.

void CustomAlertView::followWithModel(const BetCardMessage &model, OkBlock witchblock)
{
    // From here on the calls leave m_waiting and m_blackView alone: a card can be up while text
    // alerts queue on their own.
    m_follow->show(model, std::move(witchblock));
}
void CustomAlertView::quedingAction() { m_follow->confirm(); }
void CustomAlertView::quxiaoAction() { m_follow->cancel(); }
void CustomAlertView::gentouDismiss() { m_follow->orderEnded(); }
const BetCardMessage &CustomAlertView::messageMo() const { return m_follow->message(); }

// The nickname pop-up also calls this through the callback from the constructor;
// quxiaoActionForNick is the way back, by which the dropped notice ends the nickname editing.
void CustomAlertView::droppedNotice() { m_dropped->show(); }
void CustomAlertView::iknow() { m_dropped->acknowledge(); }

void CustomAlertView::urlDownViewclickOkBlock(OkBlock block) { m_download->show(std::move(block)); }
void CustomAlertView::downgengxin() { m_download->press(); }
void CustomAlertView::updateversionsclickOkBlock(OkBlock block) { m_update->show(std::move(block)); }
void CustomAlertView::gengxin() { m_update->press(); }

void CustomAlertView::gegnxinNicknameWith(const QString &, OkBlock block) { m_nickname->show(std::move(block)); }
void CustomAlertView::tijiaoNick() { m_nickname->submit(); }
void CustomAlertView::quxiaoNick() { m_nickname->cancel(); }
void CustomAlertView::quxiaoActionForNick() { m_nickname->endEditing(); }

void CustomAlertView::jinYanView(const QString &imageUrl, const QString &nickName, const QString &userStr,
                                 JinYanBlock witchblock)
{
    m_mute->show(imageUrl, nickName, userStr, std::move(witchblock));
}
// Shares its name with the call that shows the card; the one without arguments reads the card.
JinYanView *CustomAlertView::jinYanView() const { return m_mute->card(); }
const CustomAlertView::JinYanBlock &CustomAlertView::jinYanOkBl() const { return m_mute->block(); }
void CustomAlertView::jinYanCancelBtnClicked() { m_mute->cancel(); }
void CustomAlertView::okBtnClicked() { m_mute->mute(); }
void CustomAlertView::blockedBtnClicked() { m_mute->ban(); }
void CustomAlertView::fengJinViewDismiss() { m_mute->dismiss(); }
void CustomAlertView::keyboardWillShow(const QVariant &userInfo) { m_mute->keyboardWillShow(userInfo); }
void CustomAlertView::keyboardWillHide(const QVariant &userInfo) { m_mute->keyboardWillHide(userInfo); }
void CustomAlertView::dealKeyboardFrame(const QVariant &userInfo) { m_mute->restOnKeyboard(userInfo); }
void CustomAlertView::dealKeyboardFrameAA(const QVariant &userInfo) { m_mute->putBack(userInfo); }

// The dim view under the cards, separate from the dark view behind text alerts, and null when no
// card is on screen.
View *CustomAlertView::tishiBottonView() const { return m_stage->dimView(); }
Dropped *CustomAlertView::dro() const { return m_dropped->card(); }
// The cast relies on the constructor giving m_download a maker of UrlDownView; the two must change
// together. The same goes for m_update and UpdateVersions below.
UrlDownView *CustomAlertView::urlDown() const { return static_cast<UrlDownView *>(m_download->card()); }
Custom *CustomAlertView::cus() const { return m_follow->card(); }
UpdateVersions *CustomAlertView::update() const { return static_cast<UpdateVersions *>(m_update->card()); }
Nickname *CustomAlertView::nickView() const { return m_nickname->card(); }
