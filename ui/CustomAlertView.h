#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/ImageView.h"
#include "platform/views/View.h"
#include "ui/CTTextDisplayView.h"
#include "ui/Custom.h"
#include "ui/Dropped.h"
#include "ui/FollowBetPopup.h"
#include "ui/JinYanView.h"
#include "ui/MutePopup.h"
#include "ui/Nickname.h"
#include "ui/UpdateVersions.h"
#include "ui/UrlDownView.h"

#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

class CardStage;
class DroppedNoticePopup;
class Label;
class NicknamePopup;
class UpdatePrompt;

// The app's one pop-up object: the alert forms (a title, a text and buttons
// on a white panel that slides up over a dimmed screen), the recharge alert
// among them, and the front of the card pop-ups (the follow-bet
// confirmation, the dropped-sign-in notice, the update prompts, the
// nickname card and the mute pop-up), each a class of its own standing on
// the one CardStage.
//
// One alert is on screen at a time. An alert asked for while another shows
// or closes waits, in order of asking, and comes up when the one before it
// has gone; each alert's OK runs the block it was asked with. Cards and
// alerts do not wait for each other; each card keeps its own block.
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

    // The follow-bet confirmation (FollowBetPopup); gentouDismiss ends it
    // once the follow order has ended.
    void followWithModel(const BetCardMessage &model, OkBlock witchblock);
    void quedingAction();
    void quxiaoAction();
    void gentouDismiss();
    const BetCardMessage &messageMo() const;

    // The dropped-sign-in notice (DroppedNoticePopup); its button signs
    // out, rebuilds the root and closes the chat.
    void droppedNotice();
    void iknow();
    // The update prompts (UpdatePrompt) with the cards UrlDownView and
    // UpdateVersions; the button closes the card, then runs the block with "更新".
    void urlDownViewclickOkBlock(OkBlock block);
    void downgengxin();
    void updateversionsclickOkBlock(OkBlock block);
    void gengxin();

    // The nickname card (NicknamePopup; `text` is not used). A forced
    // sign-out closes it as its cancel does.
    void gegnxinNicknameWith(const QString &text, OkBlock block);
    void tijiaoNick();
    void quxiaoNick();
    // Ends the editing of the nickname field.
    void quxiaoActionForNick();

    // The mute pop-up (MutePopup); the room confirms a ban and then calls
    // fengJinViewDismiss.
    using JinYanBlock = MutePopup::Block;
    void jinYanView(const QString &imageUrl, const QString &nickName, const QString &userStr, JinYanBlock witchblock);
    // The mute pop-up's content while it is up, and the block of the last one shown.
    JinYanView *jinYanView() const;
    const JinYanBlock &jinYanOkBl() const;
    void jinYanCancelBtnClicked();
    void okBtnClicked();
    void blockedBtnClicked();
    void fengJinViewDismiss();

    // The mute pop-up's keyboard handling: its content rests on the keyboard
    // while its reason is edited, and goes back when it is not.
    void keyboardWillShow(const QVariant &userInfo);
    void keyboardWillHide(const QVariant &userInfo);
    void dealKeyboardFrame(const QVariant &userInfo);
    void dealKeyboardFrameAA(const QVariant &userInfo);

    // Alert forms: the dim view and the panel of the alert on screen.
    View *blackView() const { return m_blackView; }
    ImageView *tishiImag() const { return m_tishiImag; }
    // Card pop-ups: their dim view and cards.
    View *tishiBottonView() const;
    Dropped *dro() const;
    UrlDownView *urlDown() const;
    Custom *cus() const;
    UpdateVersions *update() const;
    Nickname *nickView() const;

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

    std::deque<Request> m_waiting;
    OkBlock m_shownOk;
    bool m_closing = false;
    QPointer<View> m_blackView;
    QPointer<View> m_panelRoot;
    QPointer<ImageView> m_tishiImag;

    CardStage *m_stage;
    FollowBetPopup *m_follow;
    DroppedNoticePopup *m_dropped;
    UpdatePrompt *m_download;
    UpdatePrompt *m_update;
    NicknamePopup *m_nickname;
    MutePopup *m_mute;
};
