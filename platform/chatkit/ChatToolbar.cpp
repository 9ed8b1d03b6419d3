/*
 * Runs the chat's input bar: the text field, the more button and the panel below them. Two flags,
 * m_moreShown and m_keyboardUp, hold what is open, and heightChanged derives the bar's height from
 * them, moves its top edge and tells the delegate. The flags change through the button, the
 * field's editing callbacks, endEditing and the keyboard notifications, so a flag has to be set
 * before heightChanged runs.
 */
#include "platform/chatkit/ChatToolbar.h"

#include "platform/chatkit/ChatBarMoreView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Keyboard.h"
#include "platform/views/TextField.h"

#include <QPainter>

namespace {

constexpr qreal kBarPadding = 8;
constexpr qreal kMoreSide = 34;

// The more button's mark: a plus in a circle.
QImage moreMark()
{
    // The bitmap is 68 by 68 pixels with a ratio of 2, so the drawing below works in 34-point
    // coordinates and stays sharp on dense screens.
    QImage image(QSize(kMoreSide, kMoreSide) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(120, 120, 120), 1.5));
    painter.drawEllipse(QRectF(2, 2, kMoreSide - 4, kMoreSide - 4));
    painter.drawLine(QPointF(kMoreSide / 2, 10), QPointF(kMoreSide / 2, kMoreSide - 10));
    painter.drawLine(QPointF(10, kMoreSide / 2), QPointF(kMoreSide - 10, kMoreSide / 2));
    return image;
}

}  // namespace

ChatToolbar::ChatToolbar(const QRectF &frame, ChatBarMoreView *moreView)
    : View(frame), m_input(new TextField), m_more(new Button), m_moreView(moreView)
{
    setBackgroundColor(Color::rgb(248, 248, 248));
    m_input->setBackgroundColor(Qt::white);
    m_input->setFont(Font::system(16));
    m_input->setBorderWidth(0.5);
    m_input->setBorderColor(Color::rgb(200, 200, 200));
    m_input->setCornerRadius(5);
    m_input->setBlankLeftView(6);
    m_input->setReturnKeyType(TextField::ReturnKey::Send);
    m_input->setShouldBeginEditing([this] {
        if (delegate)
            delegate->inputTextViewWillBeginEditing();
        return true;
    });
    // The height is left alone here: the keyboard's own notification brings heightChanged, and the
    // bar need not shrink in between.
    m_input->setDidBeginEditing([this] {
        if (m_moreShown) {
            m_moreShown = false;
            m_moreView->setHidden(true);
        }
    });
    m_input->setShouldReturn([this] {
        // The text is copied before the field is emptied, so the delegate gets what was typed.
        const QString text = m_input->text();
        if (delegate)
            delegate->didSendText(text);
        m_input->setText(QString());
        return false;
    });
    // Neither shows a word: a screen reader says what they are for.
    m_input->setAccessibleName(QStringLiteral("聊天内容"));
    addSubview(m_input);
    m_more->setImage(moreMark());
    m_more->setAccessibleName(QStringLiteral("更多"));
    m_more->setAction([this] { toggleMoreView(); });
    addSubview(m_more);
    m_moreView->setHidden(true);
    // Set before setupSubviewsForType, so the action is in place when the panel builds its items.
    // The delegate is looked up at the tap, as it is still null during construction.
    m_moreView->photoAction = [this] {
        if (delegate)
            delegate->moreViewPhotoAction();
    };
    m_moreView->setupSubviewsForType(0);
    addSubview(m_moreView);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, Keyboard::willShowNotification, [this](const QVariant &) { keyboardChanged(true); });
    center.addObserver(this, Keyboard::willHideNotification, [this](const QVariant &) { keyboardChanged(false); });
}

// Both observers capture this, so they must go with the toolbar.
ChatToolbar::~ChatToolbar() { NotificationCenter::defaultCenter().removeObserver(this); }

void ChatToolbar::endEditing()
{
    m_input->resignFirstResponder();
    if (m_moreShown) {
        m_moreShown = false;
        m_moreView->setHidden(true);
        heightChanged();
    }
}

void ChatToolbar::toggleMoreView()
{
    m_moreShown = !m_moreShown;
    m_moreView->setHidden(!m_moreShown);
    // When the panel replaces the keyboard, the resize waits for the will-hide notification. By
    // then m_moreShown is true, so the bar goes straight from keyboard height to panel height.
    if (m_moreShown && m_keyboardUp)
        m_input->resignFirstResponder();
    else
        heightChanged();
}

void ChatToolbar::keyboardChanged(bool up)
{
    // Repeated notifications with the same state stop here.
    if (up == m_keyboardUp)
        return;
    m_keyboardUp = up;
    heightChanged();
}

void ChatToolbar::heightChanged()
{
    // The keyboard takes precedence over the panel; their heights are not added. With a bar whose
    // bottom is at 600 and a panel 200 high, the height becomes 250 and the top moves from 550 to
    // 350.
    const qreal below = m_keyboardUp ? Keyboard::height() : m_moreShown ? m_moreView->bounds().height() : 0;
    const qreal height = defaultHeight + below;
    if (qFuzzyCompare(height, bounds().height()))
        return;
    const QRectF old = frame();
    setFrame(QRectF(old.x(), old.bottom() - height, old.width(), height));
    if (delegate)
        delegate->chatToolbarDidChangeFrameToHeight(height);
}

void ChatToolbar::layoutSubviews()
{
    const qreal width = bounds().width();
    // For a width of 320 the button starts at 278 and the field covers 8 to 270, which leaves one
    // padding between them.
    m_more->setFrame(QRectF(width - kBarPadding - kMoreSide, (defaultHeight - kMoreSide) / 2, kMoreSide, kMoreSide));
    m_input->setFrame(QRectF(kBarPadding, kBarPadding, width - 3 * kBarPadding - kMoreSide,
                             defaultHeight - 2 * kBarPadding));
    const QRectF panel = m_moreView->frame();
    m_moreView->setFrame(QRectF(0, defaultHeight, width, panel.height()));
}
