/*
 * Covers a view with a transparent layer whose centred dark box holds a spinner or custom view
 * above a text, and fades it in and out. Each show and hide raises m_fade, which lets the end of
 * an old fade-out see that a newer call has replaced it. Changes of mode, text, custom view or
 * minimum size only ask for a new layout, and layoutSubviews works the box out from them. A HUD
 * set to be removed on hiding deletes itself, so a pointer to it must not be used after that.
 */
#include "platform/views/ProgressHud.h"

#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"


namespace {

constexpr double kHudFadeSeconds = 0.3;
constexpr qreal kHudMargin = 20;
constexpr qreal kSpacing = 4;
constexpr qreal kCornerRadius = 10;

}  // namespace

ProgressHud::ProgressHud(View *view) : View(view->bounds())
{
    setAlpha(0);
    m_bezel = new View;
    m_bezel->setBackgroundColor(Color::rgb(0, 0, 0, 0.8));
    m_bezel->setCornerRadius(kCornerRadius);
    m_bezel->setClipsToBounds(true);
    addSubview(m_bezel);
    m_indicator = new ActivityIndicator(ActivityIndicator::Style::WhiteLarge);
    m_bezel->addSubview(m_indicator);
    m_label = new Label;
    m_label->setFont(Font::bold(16));
    m_label->setTextColor(Color::white());
    m_label->setTextAlignment(Qt::AlignHCenter);
    m_bezel->addSubview(m_label);
    view->addSubview(this);
}

ProgressHud *ProgressHud::showAddedTo(View *view, bool animated)
{
    auto *hud = new ProgressHud(view);
    hud->setRemovesFromSuperviewOnHide(true);
    hud->show(animated);
    return hud;
}

// Turns removal on even for a HUD that was created to be kept, so one hidden this way is deleted
// too.
bool ProgressHud::hideForView(View *view, bool animated)
{
    ProgressHud *hud = forView(view);
    if (!hud)
        return false;
    hud->setRemovesFromSuperviewOnHide(true);
    hud->hide(animated);
    return true;
}

ProgressHud *ProgressHud::forView(View *view)
{
    // Walked from the back of the list, where the front-most subview is. A HUD that is fading out
    // no longer counts, as hide clears m_showing at its start.
    const QList<View *> subviews = view->subviews();
    for (auto it = subviews.crbegin(); it != subviews.crend(); ++it)
        if (auto *hud = qobject_cast<ProgressHud *>(*it); hud && hud->isShowing())
            return hud;
    return nullptr;
}

void ProgressHud::show(bool animated)
{
    if (View *parent = superview())
        setFrame(parent->bounds());
    // Set before showContent, which starts the spinner only while the HUD is showing.
    m_showing = true;
    ++m_fade;
    showContent();
    // Laid out before the animation, so that only the alpha changes in it. m_fade is already above
    // 0 here; at 0 layoutSubviews would return without placing anything.
    setNeedsLayout();
    layoutIfNeeded();
    Animation::animate(this, animated ? kHudFadeSeconds : 0, [this] { setAlpha(1); });
}

void ProgressHud::hide(bool animated)
{
    m_showing = false;
    // The number of this fade, kept for its end. With show, hide, show the counter goes 1, 2, 3:
    // the hide's callback compares 2 with 3 and leaves the HUD alone, where it would otherwise
    // stop the spinner of a visible HUD or delete it.
    const int fade = ++m_fade;
    Animation::animate(
        this, animated ? kHudFadeSeconds : 0, [this] { setAlpha(0); },
        [this, fade](bool) {
            if (fade == m_fade)
                hidden();
        });
}

void ProgressHud::hidden()
{
    m_indicator->stopAnimating();
    // Deletion waits for the event loop, since this runs from the HUD's own animation callback.
    if (m_removesOnHide) {
        removeFromSuperview();
        deleteLater();
    }
}

void ProgressHud::setMode(Mode mode)
{
    m_mode = mode;
    showContent();
    setNeedsLayout();
}

QString ProgressHud::labelText() const { return m_label->text(); }

void ProgressHud::setLabelText(const QString &text)
{
    m_label->setText(text);
    setNeedsLayout();
}

void ProgressHud::setCustomView(View *view)
{
    // Setting the same view again must stop here, or it would be deleted and then added.
    if (view == m_customView)
        return;
    delete m_customView;
    m_customView = view;
    if (view)
        m_bezel->addSubview(view);
    showContent();
    setNeedsLayout();
}

void ProgressHud::setMinSize(const QSizeF &size)
{
    m_minSize = size;
    setNeedsLayout();
}

// Leaves the spinner as it is when the mode is Indeterminate but the HUD is not showing: it keeps
// turning through the fade-out, and hidden() stops it.
void ProgressHud::showContent()
{
    if (m_mode == Mode::Indeterminate && m_showing)
        m_indicator->startAnimating();
    else if (m_mode != Mode::Indeterminate)
        m_indicator->stopAnimating();
    if (m_customView)
        m_customView->setHidden(m_mode != Mode::CustomView);
}

void ProgressHud::layoutSubviews()
{
    // A HUD kept ready is laid out when it first shows: until then it measures no text.
    if (m_fade == 0)
        return;
    View *content = nullptr;
    if (m_mode == Mode::Indeterminate)
        content = m_indicator;
    else if (m_mode == Mode::CustomView)
        content = m_customView;
    const QSizeF contentSize = content ? content->size() : QSizeF(0, 0);

    const bool hasText = !m_label->text().isEmpty();
    m_label->setHidden(!hasText);
    // Room for a margin outside the box and one inside it, on both sides. On a view 375 wide the
    // text gets at most 375 - 80 = 295, and the box is then 335 wide with 20 left at each side.
    const qreal maxTextWidth = qMax<qreal>(0, bounds().width() - 4 * kHudMargin);
    const QSizeF textSize = hasText ? m_label->sizeThatFits(QSizeF(maxTextWidth, 0)) : QSizeF(0, 0);
    const qreal textWidth = qMin(textSize.width(), maxTextWidth);
    const qreal spacing = content && hasText ? kSpacing : 0;

    // Content of 40x40 over text of 100x20 gives an inner height of 40 + 4 + 20 = 64 and a box of
    // 140x104. The content then starts at 20 and the text at 64.
    const qreal innerHeight = contentSize.height() + spacing + textSize.height();
    const QSizeF box(qMax(m_minSize.width(), qMax(contentSize.width(), textWidth) + 2 * kHudMargin),
                     qMax(m_minSize.height(), innerHeight + 2 * kHudMargin));
    QRectF bezelFrame(QPointF(0, 0), box);
    bezelFrame.moveCenter(bounds().center());
    m_bezel->setFrame(bezelFrame);

    // Height added by m_minSize is shared equally above and below the content.
    const qreal top = (box.height() - innerHeight) / 2;
    if (content)
        content->setFrame(QRectF(QPointF((box.width() - contentSize.width()) / 2, top), contentSize));
    m_label->setFrame(QRectF((box.width() - textWidth) / 2, top + contentSize.height() + spacing, textWidth,
                             textSize.height()));
}
