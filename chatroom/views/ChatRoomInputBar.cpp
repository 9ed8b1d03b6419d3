/*
 * Builds the input bar and moves it, the message list and the emoji board between three positions:
 * at rest, above the keyboard and above the board. Edits are first judged by InputVerdicts, whose
 * verdict decides whether the text view applies them or the text is sent, cleared or refused. The
 * position is not stored but read back from the bar's frame, so moveBar and barPosition must
 * compute the same tops. Keyboard events move the bar when textView has the focus and the betting
 * panel's views when its amount field has it.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "Common/Common.h"
#include "chatroom/views/BettingPanel.h"
#include "ui/InputVerdicts.h"
#include "platform/views/TextField.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "ui/ChatInputBarFrame.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"


namespace {

constexpr qreal inputBarHeight = 44;
constexpr double barMoveSeconds = 0.25;

qreal keyboardTopOf(const QVariant &userInfo)
{
    return userInfo.toMap().value(Keyboard::frameEndKey).toRectF().top();
}

}  // namespace

qreal ChatRoomViewController::listTop() const { return Screen::isTallScreen() ? 187 : 163; }
qreal ChatRoomViewController::barMargin() const { return Screen::isTallScreen() ? 30 : 0; }
qreal ChatRoomViewController::boardHeight() const { return FaceBoard::boardHeight(); }

void ChatRoomViewController::addInputChatView()
{
    const qreal width = Screen::width();
    const ChatInputBarFrame frame =
        ChatInputBarFrame::add(view(), {inputBarHeight, barMargin(), 73, 125, 128});
    bottomView = frame.bar;
    textView = frame.textView;
    textView->setShouldChangeText([this](int start, int length, const QString &replacement) {
        return textViewShouldChange(start, length, replacement);
    });

    touZhuBtn = new Button(QRectF(12, 4, 49, 36));
    touZhuBtn->setImage(Images::named(QStringLiteral("img_lt_touzhu")));
    touZhuBtn->setImage(Images::named(QStringLiteral("img_lt_touzhu_an")), Button::State::Highlighted);
    touZhuBtn->setAction([this] { touZhuBtnClick(); });
    bottomView->addSubview(touZhuBtn);

    emoBtn = new Button(QRectF(width - 40, 7, 30, 30));
    emoBtn->setImage(Images::named(QStringLiteral("lt-xiaolian")));
    emoBtn->setAction([this] { emoBtnClick(); });
    bottomView->addSubview(emoBtn);
}

// Returning true lets the text view make the change itself. The cases that send, clear or warn
// return false, so the typed piece is not inserted on top of what they did.
bool ChatRoomViewController::textViewShouldChange(int start, int length, const QString &replacement)
{
    const InputVerdict verdict = InputVerdicts::shouldChangeText(textView->text(), start, length, replacement,
                                                                 textView->hasMarkedText(), m_room->isJinYan());
    switch (verdict.action) {
    case InputVerdict::Action::Accept:
        return true;
    case InputVerdict::Action::Refuse:
        return false;
    case InputVerdict::Action::Send:
        textView->setText(QString());
        m_room->sendMess(verdict.text);
        return false;
    case InputVerdict::Action::ClearBlank:
        textView->setText(QString());
        Common::showNoNetWorkView(InputVerdict::blankToast());
        return false;
    case InputVerdict::Action::Muted:
        // Puts the input away as a drag of the list would; the text typed so far stays in the
        // field.
        scrollViewWillBeginDragging(*chatTableView);
        Common::showLoginXmppSuccView(InputVerdict::mutedToast());
        return false;
    case InputVerdict::Action::TooLong:
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), InputVerdict::tooLongText(), nullptr);
        return false;
    case InputVerdict::Action::DeleteToken:
        faceBoard->backFaceWithLocation(int(verdict.location));
        return false;
    }
    return true;
}

// Judges the whole text without an edit; a verdict other than these three leaves the text as it
// is.
void ChatRoomViewController::sendFaceEmojBtnClick()
{
    const InputVerdict verdict = InputVerdicts::sendFaceEmojBtnClick(textView->text(), m_room->isJinYan());
    if (verdict.action == InputVerdict::Action::ClearBlank) {
        textView->setText(QString());
        Common::showNoNetWorkView(InputVerdict::blankToast());
    } else if (verdict.action == InputVerdict::Action::Muted) {
        scrollViewWillBeginDragging(*chatTableView);
        Common::showLoginXmppSuccView(InputVerdict::mutedToast());
    } else if (verdict.action == InputVerdict::Action::Send) {
        textView->setText(QString());
        m_room->sendMess(verdict.text);
    }
}

void ChatRoomViewController::touZhuBtnClick()
{
    touZhuPanel->touZhuBtnClick();
}

void ChatRoomViewController::emoBtnClick() { faceBoard->emoBtnClick(); }

void ChatRoomViewController::someSet()
{
    chatTableView->setTableFooterView(new View(QRectF()));
}

ChatRoomViewController::BarPosition ChatRoomViewController::barPosition() const
{
    const qreal top = bottomView->frame().top(), height = Screen::height();
    // Exact comparison works because moveBar computes the top from the same terms in the same
    // order, such as 812 - 44 - 30 = 738 on a tall screen 812 points high. If one side changes
    // alone, the bar at rest is taken for the keyboard position, the fallback below.
    if (top == height - inputBarHeight - barMargin())
        return BarPosition::Rest;
    if (top == height - boardHeight() - inputBarHeight)
        return BarPosition::Board;
    return BarPosition::Keyboard;
}

// Moves the bar, the list and the board together; `keyboardTop` places the keyboard position.
void ChatRoomViewController::moveBar(BarPosition position, qreal keyboardTop)
{
    const qreal width = Screen::width(), height = Screen::height(), top = listTop();
    qreal barTop = height - inputBarHeight - barMargin();
    if (position == BarPosition::Keyboard)
        barTop = keyboardTop - inputBarHeight;
    else if (position == BarPosition::Board)
        barTop = height - boardHeight() - inputBarHeight;
    QPointer<View> board = faceBoard->faceBoardView();
    Animation::animate(this, barMoveSeconds, [this, board, position, barTop, width, height, top] {
        QRectF bar = bottomView->frame();
        bar.moveTop(barTop);
        bottomView->setFrame(bar);
        // The list ends where the bar begins: with the keyboard's top at 409 the bar starts at
        // 365, and a list from 163 is 202 high.
        chatTableView->setFrame(QRectF(0, top, width, barTop - top));
        if (board)
            board->setFrame(QRectF(0, position == BarPosition::Board ? height - boardHeight() : height, width,
                                   boardHeight()));
    });
    // Keeps the newest row in sight at the list's new height. It also clears
    // isChatTableViewScrollNOBottom, so a member reading older rows is taken to the end.
    showLastRow(false);
}

void ChatRoomViewController::keyboardWillShow(const QVariant &userInfo)
{
    if (textView->isFirstResponder())
        moveBar(BarPosition::Keyboard, keyboardTopOf(userInfo));
    else if (touZhuPanel->textField()->isFirstResponder())
        dealKeyboardFrame(userInfo);
}

void ChatRoomViewController::keyboardWillHide(const QVariant &userInfo)
{
    if (touZhuPanel->textField()->isFirstResponder() && !textView->isFirstResponder())
        return dealKeyboardFrame(userInfo);
    if (!textView->isFirstResponder())
        return;
    // With iskeyAnxiao at 1 the emoji board takes the keyboard's place. Otherwise a keyboard that
    // ends at the screen's bottom gives 812 - 30 - 44 = 738, the top that barPosition reads as
    // Rest.
    if (iskeyAnxiao == 1)
        moveBar(BarPosition::Board, 0);
    else
        moveBar(BarPosition::Keyboard, keyboardTopOf(userInfo) - barMargin());
}

void ChatRoomViewController::moveInputTo(Position position)
{
    // The keyboard's frame is not known yet, so this just takes the focus; keyboardWillShow then
    // moves the bar.
    if (position == Position::Keyboard)
        textView->becomeFirstResponder();
    else
        moveBar(position, 0);
}

void ChatRoomViewController::dealKeyboardFrame(const QVariant &userInfo)
{
    const QVariantMap info = userInfo.toMap();
    // Negative while the keyboard is up, such as 409 - 667 = -258, and 0 once it is back at the
    // screen's bottom, so the same code lifts the views and lowers them.
    const qreal offset = info.value(Keyboard::frameEndKey).toRectF().top() - Screen::height();
    const double seconds = info.value(Keyboard::animationDurationKey).toDouble();
    QList<QPointer<View>> lifted{touZhuPanel->touZhuScrollView(), touZhuPanel->touLeftView(),
                                 touZhuPanel->touRightView(), touZhuPanel->touZhuBottomView()};
    Animation::animate(this, seconds, [lifted, offset] {
        for (const QPointer<View> &view : lifted)
            if (view)
                view->setTranslation(QPointF(0, offset));
    });
}

// Besides real drags, other code calls this with chatTableView to put the input away, as the muted
// verdict does.
void ChatRoomViewController::scrollViewWillBeginDragging(ScrollView &scrollView)
{
    if (&scrollView != chatTableView)
        return;
    switch (barPosition()) {
    case BarPosition::Rest:
        return;
    case BarPosition::Keyboard:
        // Has to be reset before the focus is given up: the keyboardWillHide that follows would
        // otherwise raise the board. That handler also moves the bar, so nothing is moved here.
        iskeyAnxiao = 0;
        textView->resignFirstResponder();
        return;
    case BarPosition::Board:
        moveBar(BarPosition::Rest, 0);
        return;
    }
}
