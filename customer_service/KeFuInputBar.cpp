/*
 * Builds the chat screen's list, input bar and emoji board, and keeps them lined up as the bar
 * moves between rest, board and keyboard. No field records the current position: inputPosition()
 * derives it from the bar's top edge, and the face button, a tap and a drag act on the result.
 * Moves to rest or board go through moveInputTo(), keyboard moves through keybordNotiChageFrame(),
 * and both end in placeInput(). The bar must exist before the board is built, since the board is
 * given its text view.
 */
#include "customer_service/KeFuViewController.h"

#include "ui/InputVerdicts.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextView.h"
#include "ui/ChatInputBarFrame.h"
#include "ui/ChatCell.h"
#include "ui/CustomAlertView.h"
#include "ui/faceView.h"
#include "customer_service/KeFuRowView.h"

namespace {

// Used for moves to rest or board only; keyboard moves take their duration from the notification.
constexpr double boardMoveSeconds = 0.25;

// The touch lies on the list's own background, not on a row.
bool touchesListBackground(const View &touched)
{
    // Walks up from the touched view. A cell sits inside the list, so meeting a cell first means
    // the touch belongs to a row.
    for (const View *view = &touched; view; view = view->superview()) {
        if (qobject_cast<const TableViewCell *>(view))
            return false;
        if (qobject_cast<const TableView *>(view))
            return true;
    }
    return false;
}

}  // namespace

// placeInput() reuses this value, so the list's top stays fixed and only its height changes.
qreal KeFuViewController::listTop() { return Screen::isTallScreen() ? 90 : 66; }
// The gap below the bar counts only at rest; with the board open the bar sits directly on the
// board.
qreal KeFuViewController::barInset() { return Screen::isTallScreen() ? 30 : 0; }
qreal KeFuViewController::boardHeight() { return FaceBoard::boardHeight(); }

void KeFuViewController::buildNavView()
{
    const qreal width = Screen::width(), height = Screen::height();
    // The list ends where the resting bar begins: on a 667-point screen that is not tall, 667 - 66
    // - 44 - 0 gives a height of 557.
    m_chatTableView = new TableView(QRectF(0, listTop(), width, height - listTop() - barHeight - barInset()));
    m_chatTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_chatTableView->setBackgroundColor(Color::clear());
    m_chatTableView->setShowsVerticalScrollIndicator(false);
    m_chatTableView->setTableFooterView(new View(QRectF()));
    m_chatTableView->setDataSource(this);
    m_chatTableView->setDelegate(this);
    auto *tap = new TapGesture([this](GestureRecognizer &) { singleGestClick(); });
    // The filter keeps this recognizer away from touches on rows, so only the empty background
    // puts the input away.
    tap->setShouldReceiveTouch([](GestureRecognizer &, View &touched) { return touchesListBackground(touched); });
    m_chatTableView->addGestureRecognizer(tap);
    view()->addSubview(m_chatTableView);
    setNavTitleImg(QStringLiteral("kefu-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void KeFuViewController::addInputChatView()
{
    const qreal width = Screen::width();
    const ChatInputBarFrame frame = ChatInputBarFrame::add(view(), {barHeight, barInset(), 45, 111, 110});
    m_bottomView = frame.bar;
    m_textView = frame.textView;
    // Both hooks return whether the text view may go ahead; the second one can also handle the
    // edit itself and refuse it.
    m_textView->setShouldBeginEditing([this] { return textViewShouldBeginEditing(); });
    m_textView->setShouldChangeText([this](int start, int length, const QString &replacement) {
        return textViewShouldChangeTextInRange(start, length, replacement);
    });

    // 7 points above and below the 30-point button fill the 44-point bar.
    m_faceBtn = new Button(QRectF(8, 7, 30, 30));
    m_faceBtn->setImage(Images::named(QStringLiteral("lt-xiaolian")));
    m_faceBtn->setAction([this] { faceBtnClick(); });
    m_bottomView->addSubview(m_faceBtn);

    // The right edge lands at width - 55 + 50, 5 points from the screen's edge.
    m_sendBtn = new Button(QRectF(width - 55, 7, 50, 30));
    m_sendBtn->setImage(Images::named(QStringLiteral("img_lt_fasong")));
    m_sendBtn->setImage(Images::named(QStringLiteral("img_lt_fasong_an")), Button::State::Highlighted);
    m_sendBtn->setAction([this] { sendBtnClick(); });
    m_bottomView->addSubview(m_sendBtn);
}

void KeFuViewController::buildFaceBoard()
{
    // The controller is passed as the board's host, whose interface includes inputPosition() and
    // moveInputTo(). m_textView must already be set here.
    m_faceBoard = new FaceBoard(view(), m_textView, this);
}

int KeFuViewController::numberOfRows(TableView &, int) { return int(m_arrModelData.size()); }

qreal KeFuViewController::heightForRow(TableView &, const IndexPath &indexPath)
{
    // The height was fixed when the row was laid out, so nothing is measured while scrolling.
    return m_arrModelData.at(indexPath.row).frame.height();
}

TableViewCell *KeFuViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds only as long as every cell queued under this identifier is a ChatCell.
    auto *cell = static_cast<ChatCell *>(table.dequeueReusableCell(ChatCell::cellId));
    if (!cell)
        cell = new ChatCell(ChatCell::cellId);
    cell->setBackgroundColor(Color::clear());
    // Cells are reused but the row view is built anew each time, so a reload picks up a changed
    // failed flag.
    auto *row = new KeFuRowView(m_arrModelData.at(indexPath.row));
    cell->timeLab()->setText(row->messageTime);
    cell->showRowView(row);
    return cell;
}

void KeFuViewController::scrollToLastRow(bool animated)
{
    // An empty list would ask for row -1.
    if (!m_arrModelData.isEmpty())
        m_chatTableView->scrollToRow({0, int(m_arrModelData.size()) - 1}, TableView::ScrollPosition::Bottom, animated);
}

KeFuViewController::Position KeFuViewController::inputPosition() const
{
    // Exact comparison works because moveInputTo() sets the bar from these same expressions;
    // change them together. Any other top counts as Keyboard.
    const qreal top = m_bottomView->frame().top(), height = Screen::height();
    if (top == height - barHeight - barInset())
        return Position::Rest;
    if (top == height - boardHeight() - barHeight)
        return Position::Board;
    return Position::Keyboard;
}

void KeFuViewController::placeInput(qreal barTop, qreal boardTop, double seconds, const QEasingCurve &curve)
{
    const qreal width = Screen::width();
    // Held weakly, because the animation block checks that the board's view still exists before
    // moving it.
    QPointer<View> board = m_faceBoard->faceBoardView();
    Animation::Options options;
    options.duration = seconds;
    options.curve = curve;
    Animation::animate(this, options, [this, board, barTop, boardTop, width] {
        QRectF bar = m_bottomView->frame();
        bar.moveTop(barTop);
        m_bottomView->setFrame(bar);
        // The list is resized along with the bar so its bottom edge stays on the bar's top. With
        // the list at 66 and the bar at 400, it becomes 334 high.
        m_chatTableView->setFrame(QRectF(0, listTop(), width, barTop - listTop()));
        if (board)
            board->setFrame(QRectF(0, boardTop, width, boardHeight()));
    });
}

// Board and rest; the keyboard position follows the keyboard itself.
void KeFuViewController::moveInputTo(Position position)
{
    const qreal height = Screen::height();
    const bool open = position == Position::Board;
    placeInput(open ? height - boardHeight() - barHeight : height - barHeight - barInset(),
               open ? height - boardHeight() : height, boardMoveSeconds, Animation::curveForValue(Keyboard::animationCurve));
}

bool KeFuViewController::textViewShouldBeginEditing()
{
    // Remembered for the keyboard notification: 1 leaves the board where it is, 2 sends it below
    // the screen as the keyboard comes up.
    m_keyDownType = m_bottomView->frame().top() == Screen::height() - barHeight ? 1 : 2;
    return true;
}

void KeFuViewController::keybordNotiChageFrame(const QVariant &userInfo, const QRectF &withRect)
{
    const QVariantMap info = userInfo.toMap();
    const qreal keyboardTop = withRect.top();
    qreal barTop = keyboardTop - barHeight;
    if (Screen::isTallScreen() && keyboardTop == 812)
        barTop -= barInset();
    const qreal boardTop = m_keyDownType == 2 ? Screen::height() : m_faceBoard->faceBoardView()->frame().top();
    // Duration and curve come from the notification, so the bar moves in step with the keyboard.
    placeInput(barTop, boardTop, info.value(Keyboard::animationDurationKey).toDouble(),
               Animation::curveForValue(info.value(Keyboard::animationCurveKey).toInt()));
    // The list has just changed height, so the newest row is brought back into view.
    scrollToLastRow(false);
}

void KeFuViewController::faceBtnClick()
{
    switch (inputPosition()) {
    case Position::Rest:
        moveInputTo(Position::Board);
        break;
    case Position::Keyboard:
        // The keyboard is dismissed first, so the move to the board is the last one requested
        // here.
        view()->endEditing();
        moveInputTo(Position::Board);
        break;
    case Position::Board:
        moveInputTo(Position::Rest);
        break;
    }
    scrollToLastRow(false);
}

void KeFuViewController::putInputAway()
{
    // With the board open there is no keyboard to dismiss, so the bar is moved directly. Otherwise
    // only the focus is given up and the bar is not moved here.
    if (inputPosition() == Position::Board)
        moveInputTo(Position::Rest);
    else
        m_textView->resignFirstResponder();
}

void KeFuViewController::scrollViewWillBeginDragging(ScrollView &scrollView)
{
    // The delegate may be told of other scroll views; only the chat list puts the input away.
    if (&scrollView != m_chatTableView)
        return;
    putInputAway();
    scrollToLastRow(true);
}

void KeFuViewController::singleGestClick()
{
    // Without a bottom inset this is the resting position, where a tap has nothing to close.
    if (m_bottomView->frame().top() != Screen::height() - barHeight)
        putInputAway();
}

void KeFuViewController::backFaceWithLocation(int location) { m_faceBoard->backFaceWithLocation(location); }

// The Send key sends; one deleted character takes a whole emoji code; the
// typed text stays within 120 units (emoji from the board may pass it).
bool KeFuViewController::textViewShouldChangeTextInRange(int start, int length, const QString &replacementText)
{
    const QString text = m_textView->text();
    const InputVerdict verdict =
        InputVerdicts::shouldChangeText(text, start, length, replacementText, m_textView->hasMarkedText(), false);
    switch (verdict.action) {
    case InputVerdict::Action::Send:
    // sendKey() tests for blank text itself and clears it, so both verdicts can share one path.
    // Returning false keeps the typed key out of the text.
    case InputVerdict::Action::ClearBlank:
        sendKey();
        return false;
    case InputVerdict::Action::DeleteToken:
        // The board removes the whole code, so the text view must not delete its single character
        // as well.
        backFaceWithLocation(int(verdict.location));
        return false;
    default:
        break;
    }
    // Only edits that lengthen the text are limited. With 118 units, inserting 5 gives 123 and is
    // refused; with 125 units after emoji, replacing 3 by 2 still passes, so an overlong text can
    // be shortened.
    const bool adds = replacementText.size() > length;
    if (adds && text.size() - length + replacementText.size() > maxInputLength) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), InputVerdict::tooLongText(), nullptr);
        return false;
    }
    return true;
}
