// The card pop-ups of CustomAlertView: a card rises from below the screen
// over a dim view of its own, shared by the cards on screen.
#include "ui/CustomAlertView.h"

#include "Common/Common.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "ui/CTTextStyleModel.h"
#include "ui/Dropped.h"
#include "ui/UrlDownView.h"

namespace {

constexpr double kCardSeconds = 0.3;
constexpr qreal kNoticeCardRestTop = 170;

// Horizontally centred, its top edge just below the screen.
QRectF entryFrame(const View *card)
{
    const QSizeF size = card->frame().size();
    return QRectF((Screen::width() - size.width()) / 2, Screen::height(), size.width(), size.height());
}


}  // namespace

// Builds the dim view on first need and returns the same one until takeOffDimViewUnlessUsed clears
// the pointer. It joins the window before the card that raiseCard adds, so that card lies above
// it.
View *CustomAlertView::cardDimView()
{
    if (!m_tishiBottonView) {
        m_tishiBottonView = new View(Screen::bounds());
        m_tishiBottonView->setBackgroundColor(Color::clear());
        Window::key()->addSubview(m_tishiBottonView);
    }
    return m_tishiBottonView;
}

// The card is added to the window, not to the dim view, so fading the dim colour leaves the card
// alone. On a screen 800 high with restTop 170, the card starts with its top at 800 and is moved
// by 170 - 800 = -630, which brings the top to 170.
void CustomAlertView::raiseCard(View *card, qreal restTop)
{
    View *dim = cardDimView();
    dim->setBackgroundColor(Color::clear());
    Window::key()->addSubview(card);
    // Places the card outside the animation block, so the slide starts from below the screen and
    // not from the frame the card was built with. entryFrame keeps the card's size, which must
    // therefore be set by now.
    card->setFrame(entryFrame(card));
    const QRectF rest = entryFrame(card).translated(0, restTop - Screen::height());
    Animation::animate(card, kCardSeconds, [dim, card, rest] {
        dim->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        card->setFrame(rest);
    });
}

// The button's interaction flag doubles as the mark of a press already taken. The first call
// returns true and switches the button off; later calls return false until something switches it
// on again, as gentouDismiss does.
bool CustomAlertView::takeFirstPress(Button *button)
{
    if (!button->isUserInteractionEnabled())
        return false;
    button->setUserInteractionEnabled(false);
    return true;
}

// Slides the card back below the screen, deletes it and then runs afterClose, which must be
// callable and is where callers clear their own card pointer. The card is captured as a plain
// pointer, so nothing else may delete it during the slide.
void CustomAlertView::closeCard(View *card, std::function<void()> afterClose)
{
    const QPointer<View> dim = m_tishiBottonView;
    // The closing card is still in the window here, so it has to be left out of the test. The dim
    // colour fades only when no other listed card needs it.
    const bool dimStays = cardOnScreen(card);
    const QRectF entry = entryFrame(card);
    Animation::animate(
        this, kCardSeconds,
        [dim, dimStays, card, entry] {
            if (dim && !dimStays)
                dim->setBackgroundColor(Color::rgb(0, 0, 0, 0));
            card->setFrame(entry);
        },
        [this, card, afterClose = std::move(afterClose)](bool) {
            // The card must leave the window before the dim view is tested, because cardOnScreen
            // counts a card by its superview and the caller's pointer is still set at this point.
            card->removeFromSuperview();
            card->deleteLater();
            takeOffDimViewUnlessUsed();
            afterClose();
        });
}

// A card counts while it has a superview, so one that is sliding out still counts and one already
// removed does not, even before its pointer is cleared. The mute view is not listed; closeJinYan
// removes the dim view itself.
bool CustomAlertView::cardOnScreen(const View *except) const
{
    const QList<const View *> cards{m_dro.data(), m_urlDown.data(), m_update.data(), m_nickView.data(), m_cus.data()};
    for (const View *card : cards)
        if (card && card != except && card->superview())
            return true;
    return false;
}

void CustomAlertView::takeOffDimViewUnlessUsed()
{
    if (!m_tishiBottonView || cardOnScreen())
        return;
    m_tishiBottonView->removeFromSuperview();
    m_tishiBottonView->deleteLater();
    // Clearing the pointer at once makes the next cardDimView call build a new view instead of
    // returning the one awaiting deletion.
    m_tishiBottonView = nullptr;
}

void CustomAlertView::droppedNotice()
{
    if (m_dro)
        return;
    m_dro = new Dropped;
    m_dro->knowButton->setAction([this] { iknow(); });
    raiseCard(m_dro, kNoticeCardRestTop);
    layRichTextOverTishi1();
}

void CustomAlertView::layRichTextOverTishi1()
{
    auto style = std::make_shared<CTTextStyleModel>();
    style->lineSpace = 5;
    style->numberOfLines = -1;
    style->highlightBackgroundColor = Color::clear();
    style->font = Font::system(13);
    style->textColor = Color::rgb(51, 51, 51);
    style->keyColor = Color::rgb(59, 133, 255);
    const Label *label = m_dro->tishi1;
    // For the 220-wide label of Dropped, the height is measured at a width of 188 and the copy is
    // laid out 192 wide. The unbounded height lets the whole message be measured.
    const qreal height = CTTextDisplayView::getRowHeightWithText(
        label->text(), QSizeF(label->frame().width() - 32, std::numeric_limits<qreal>::max()), style);
    auto *copy = new CTTextDisplayView(QRectF(label->frame().topLeft(), QSizeF(label->frame().width() - 28, height)));
    copy->setStyleModel(style);
    copy->setBackgroundColor(Color::clear());
    copy->delegate = this;
    copy->setText(label->text());
    m_dro->addSubview(copy);
    // The layout shows the message once: in its rich-text copy.
    m_dro->tishi1->setHidden(true);
}

void CustomAlertView::iknow()
{
    // One sign-out per notice, however often its button is pressed.
    if (!m_dro || !takeFirstPress(m_dro->knowButton))
        return;
    // The nickname card can still be up beneath the notice, since answerNickname raises the notice
    // without lowering that card.
    if (m_nickView)
        m_nickView->nickText->resignFirstResponder();
    closeCard(m_dro, [this] {
        // Cleared before the sign-out, so a notice asked for from then on gets a new card instead
        // of being turned away by droppedNotice.
        m_dro = nullptr;
        Common::forcedSignOut();
    });
}

void CustomAlertView::urlDownViewclickOkBlock(OkBlock block)
{
    // The block is stored before the check, so asking again while the card is up adds no second
    // card but replaces the block its button will run.
    m_gengx = std::move(block);
    if (m_urlDown)
        return;
    m_urlDown = new UrlDownView;
    m_urlDown->downAction->setAction([this] { downgengxin(); });
    raiseCard(m_urlDown, kNoticeCardRestTop);
}

void CustomAlertView::downgengxin()
{
    if (!m_urlDown || !takeFirstPress(m_urlDown->downAction))
        return;
    closeCard(m_urlDown, [this] {
        // The pointer is cleared before the block runs, so the block no longer finds this card on
        // screen.
        m_urlDown = nullptr;
        if (m_gengx)
            m_gengx(QStringLiteral("更新"));
    });
}

void CustomAlertView::updateversionsclickOkBlock(OkBlock block)
{
    m_gengx = std::move(block);
    if (m_update)
        return;
    m_update = new UpdateVersions;
    m_update->quedingBut->setAction([this] { gengxin(); });
    raiseCard(m_update, kNoticeCardRestTop);
}

void CustomAlertView::gengxin()
{
    if (!m_update || !takeFirstPress(m_update->quedingBut))
        return;
    closeCard(m_update, [this] {
        m_update = nullptr;
        if (m_gengx)
            m_gengx(QStringLiteral("更新"));
    });
}
