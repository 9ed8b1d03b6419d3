#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/ImageView.h"
#include "platform/views/View.h"
#include "ui/CTTextDisplayView.h"
#include "ui/Custom.h"
#include "ui/Dropped.h"
#include "ui/JinYanView.h"
#include "ui/Nickname.h"
#include "ui/UpdateVersions.h"
#include "ui/UrlDownView.h"

#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

class Button;
class Label;

// What the follow-bet confirmation shows of a bet card's chat message: the
// sender's nickname and the card's body, whose fields are joined by "@"
// (issue, bet name, amount, then the play id, odds and rule id).
struct BetCardMessage {
    QString messageFrom;
    QString messageContent;
};

// The app's one pop-up object: the alert forms (a title, a text and buttons
// on a white panel that slides up over a dimmed screen), the recharge alert
// among them, and the card pop-ups (the follow-bet confirmation, the
// dropped-sign-in notice, the update prompts and the nickname card).
//
// One alert is on screen at a time. An alert asked for while another shows
// or closes waits, in order of asking, and comes up when the one before it
// has gone; each alert's OK runs the block it was asked with. One card is
// on screen at a time too; each card keeps its own block.
class CustomAlertView : public View, public CTTextDisplayViewDelegate {
    Q_OBJECT
public:
    using OkBlock = std::function<void(const QString &)>;

    // The instance, made on first use; clears butType on every call.
    static CustomAlertView *sharedAlert();

    // Kind of the long button of the next alert: "1" bind card, "2" reconnect,
    // anything else the plain OK. Read when a form is asked for.
    QString butType;

    // The plain form: title, text, one long button.
    void alertViewWithTitle(const QString &title, const QString &contentText, OkBlock clickOkBlock);
    // The same with a coloured text (button kinds "1" and default only).
    void alertViewWithTitle(const QString &title, const AttributedString &attstr, OkBlock clickOkBlock);
    // OK with an optional cancel button (default button pictures).
    void alertViewWithTitle(const QString &title, const QString &contentText, bool cancelBtn,
                            OkBlock clickOkBlock);
    // The scrolling notice with a sub-title and a time.
    void alertnoticeViewWithTitle(const QString &title, const QString &titleOne, const QString &contentText,
                                  const QString &time, OkBlock clickOkBlock);

    // Slides the alert on screen in and darkens the screen (0.4 s).
    void show();
    // OK: closes (0.4 s), then runs the alert's block with "一点击".
    void DetermineTishi();
    // Cancel: closes (0.5 s) without a block.
    void cancelBtnClick();
    // Gives a label's text a line spacing of 6.
    static void sethangjianju(Label *label);

    // The recharge alert: the plain form with a text in the rich-text
    // markup. Its link "请前往充值" closes it without its block and opens
    // the recharge hub (AppHooks::openRechargeHub with enterType 1).
    void yuebuzuViewWithTitle(const QString &title, const QString &contentText, OkBlock clickOkBlock);
    // The links of the rich texts this object shows.
    void ct_textDisplayView(CTTextDisplayView *view, const QMap<QString, QString> &obj) override;

    // The follow-bet confirmation of a bet card: sender, "%1 期", bet name
    // and "%1 元宝". Confirm runs the block with "确定" and takes no more
    // touches until gentouDismiss; cancel closes it. While another card is
    // on screen, or when the body has fewer than three fields, it shows
    // nothing and keeps no block.
    void followWithModel(const BetCardMessage &model, OkBlock witchblock);
    void quedingAction();
    void quxiaoAction();
    // The follow order has ended: the confirm button comes back and the card closes.
    void gentouDismiss();
    const BetCardMessage &messageMo() const { return m_messageMo; }

    // The dropped-sign-in notice; shown once however often it is asked for.
    // Its button signs out, rebuilds the root and closes the chat.
    void droppedNotice();
    void iknow();
    // The download-update prompt; its button closes it, then runs the block
    // with "更新". While one is up, a new call only replaces the block.
    void urlDownViewclickOkBlock(OkBlock block);
    void downgengxin();
    // The same prompt with the card UpdateVersions.
    void updateversionsclickOkBlock(OkBlock block);
    void gengxin();

    // The nickname card (`text` is not used): its confirm sends the nickname
    // and, once the server took it, the card closes and `block` runs with
    // "yes". While another card is on screen it shows nothing and keeps no
    // block. A forced sign-out closes it as its cancel does.
    void gegnxinNicknameWith(const QString &text, OkBlock block);
    void tijiaoNick();
    void quxiaoNick();
    // Ends the editing of the nickname field.
    void quxiaoActionForNick();

    // The mute pop-up: the member's avatar (an address), nickname and user
    // name over the cards' dim view. Nothing at all while a card pop-up is
    // on screen. Mute closes it, then runs the block with the chosen
    // duration, the reason and "1"; ban runs it at once with "3" and leaves
    // it up (the room confirms and then calls fengJinViewDismiss).
    using JinYanBlock = std::function<void(const QString &timeNum, const QString &reason, const QString &action)>;
    void jinYanView(const QString &imageUrl, const QString &nickName, const QString &userStr, JinYanBlock witchblock);
    // The mute pop-up's content while it is up, and the block of the last one shown.
    JinYanView *jinYanView() const { return m_jinYanView; }
    const JinYanBlock &jinYanOkBl() const { return m_jinYanOkBl; }
    void jinYanCancelBtnClicked();
    void okBtnClicked();
    void blockedBtnClicked();
    void fengJinViewDismiss();

    // While the mute pop-up is open its content rests on the keyboard when
    // its reason text view is being edited, and goes back when it is not.
    void keyboardWillShow(const QVariant &userInfo);
    void keyboardWillHide(const QVariant &userInfo);
    // Rest the mute view's bottom on the keyboard's top edge, or put it back.
    void dealKeyboardFrame(const QVariant &userInfo);
    void dealKeyboardFrameAA(const QVariant &userInfo);

    // Alert forms: the dim view and the panel of the alert on screen.
    View *blackView() const { return m_blackView; }
    ImageView *tishiImag() const { return m_tishiImag; }
    // Card pop-ups: their dim view and cards.
    View *tishiBottonView() const { return m_tishiBottonView; }
    Dropped *dro() const { return m_dro; }
    UrlDownView *urlDown() const { return m_urlDown; }
    Custom *cus() const { return m_cus; }
    UpdateVersions *update() const { return m_update; }
    Nickname *nickView() const { return m_nickView; }

private:
    enum class Form { Message, Notice, Recharge };
    struct Request {
        Form form = Form::Message;
        QString title;
        AttributedString content;
        QString titleOne;
        QString time;
        QString butType;
        bool withCancel = false;
        OkBlock ok;
    };

    CustomAlertView();
    static Request message(const QString &title, const AttributedString &content, OkBlock ok);
    void enqueue(Request request);
    void presentNextIfIdle();
    void present(const Request &request);
    // Closes the alert on screen in `durationSec`, then runs its OK block
    // when `runBlock` says so, then `afterwards`.
    void close(double durationSec, bool runBlock, std::function<void()> afterwards = {});
    QRectF parkedFrame() const;
    bool isEditingMuteReason() const;
    void moveJinYanView(const QVariant &userInfo, qreal extra);
    View *cardDimView();
    // Puts the card on the window over the cards' dim view and raises it
    // until its top edge is at `restTop`.
    void raiseCard(View *card, qreal restTop);
    // True on the first press of a card's button, which then takes no more.
    static bool takeFirstPress(Button *button);
    // Lowers the card and takes it off, and the dim view unless another
    // card still stands on it; then `afterClose`.
    void closeCard(View *card, std::function<void()> afterClose);
    bool cardOnScreen(const View *except = nullptr) const;
    void takeOffDimViewUnlessUsed();
    // The notice's text in the rich-text view, laid over its label.
    void layRichTextOverTishi1();
    // The nickname card's close: down below the screen, then `afterClose`.
    void lowerNickname(std::function<void()> afterClose);
    void restoreNicknameButton();
    void answerNickname(const QByteArray &reply, const QString &nickname);

    // Closes the mute pop-up (0.3 s); `closed` runs once it has left the screen.
    void closeJinYan(std::function<void()> closed);

    std::deque<Request> m_waiting;
    OkBlock m_shownOk;
    bool m_closing = false;
    QPointer<View> m_blackView;
    QPointer<View> m_panelRoot;
    QPointer<ImageView> m_tishiImag;

    QPointer<View> m_tishiBottonView;
    QPointer<Dropped> m_dro;
    QPointer<UrlDownView> m_urlDown;
    QPointer<Custom> m_cus;
    bool m_cusClosing = false;
    OkBlock m_followOk;  // the follow-bet card's block
    BetCardMessage m_messageMo;
    QPointer<UpdateVersions> m_update;
    OkBlock m_gengx;  // the update prompts' block
    QPointer<Nickname> m_nickView;
    OkBlock m_nickBlock;  // the nickname card's own block, never another card's
    bool m_observesGiftInvitation = false;

    QPointer<JinYanView> m_jinYanView;
    JinYanBlock m_jinYanOkBl;
    bool m_jinYanClosing = false;
};
