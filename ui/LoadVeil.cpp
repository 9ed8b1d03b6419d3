/*
 * Runs the loading overlay as a series of numbered fades. Showing goes through dismissThen(),
 * which first fades out an overlay that is already shown, and then through reveal(), which puts it
 * in front and fades it in. Every fade raises m_fade, and the end of a fade-out compares its own
 * number with the current one to learn whether a later fade has replaced it. Only the latest
 * fade-out may clear m_shown and stop the GIF, so overlapping calls do not undo each other.
 */
#include "ui/LoadVeil.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/GifView.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/ViewAccessibility.h"
#include "platform/views/Window.h"

#include <utility>

namespace {

constexpr double kFadeSeconds = 0.3;
constexpr double kFrameCycleSeconds = 0.3;
constexpr qreal kOverlayAlpha = 0.3;
constexpr QSizeF kGifSize(128, 52);

}  // namespace

LoadVeil::LoadVeil() : View(Screen::bounds())
{
    setAlpha(0);
    setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
    const QRectF screen = Screen::bounds();
    m_imageView = new GifView(QRectF(QPointF((screen.width() - kGifSize.width()) / 2,
                                             (screen.height() - kGifSize.height()) / 2),
                                     kGifSize));
    addSubview(m_imageView);
    Window::key()->addSubview(this);
}

// The dimming layer sits on the window, not inside this view, so it has to be deleted here. The
// QPointer is null if the layer was never made or has already gone, and deleting null does
// nothing.
LoadVeil::~LoadVeil() { delete m_overlayView; }

LoadVeil *LoadVeil::instance()
{
    // A QPointer rather than a plain pointer: it turns null when the overlay is destroyed, and the
    // next call then makes a new one.
    static QPointer<LoadVeil> shared;
    if (!shared)
        shared = new LoadVeil;
    return shared;
}

LoadVeil *LoadVeil::showForRequest(QObject *owner)
{
    auto *veil = new LoadVeil;
    veil->setGifWithImageName(QStringLiteral("load.gif"));
    QObject::connect(owner, &QObject::destroyed, veil, &QObject::deleteLater);
    veil->show();
    return veil;
}

void LoadVeil::dismissAndDelete()
{
    // The overlay may be destroyed during the fade, for instance along with its owner, so the
    // block checks before touching it.
    QPointer<LoadVeil> self(this);
    dismiss([self] {
        if (self)
            self->deleteLater();
    });
}

void LoadVeil::show()
{
    // Two calls while shown start two fade-outs, say numbers 5 and 6. The end of number 5 finds
    // m_fade at 6 and reveals nothing; number 6 does the fade-in.
    dismissThen([this](bool latest) {
        if (latest)
            reveal();
    });
}

void LoadVeil::showWithOverlay()
{
    dismissThen([this](bool latest) {
        if (!latest)
            return;
        // Added before reveal(), which then adds the overlay itself, so the dimming layer ends up
        // underneath.
        Window::key()->addSubview(overlay());
        reveal();
    });
}

void LoadVeil::dismiss()
{
    // m_shown stays true until a fade-out has ended, so a call during one gets past this check and
    // starts a new fade.
    if (!m_shown)
        return;
    removeoverlayView();
    fadeOut();
}

void LoadVeil::dismiss(std::function<void()> block)
{
    dismissThen([block = std::move(block)](bool) {
        if (block)
            block();
    });
}

void LoadVeil::dismissThen(std::function<void(bool latest)> then)
{
    // With nothing to fade, the block runs inside this call, before it returns. Otherwise it runs
    // after the animation.
    if (!m_shown) {
        then(true);
        return;
    }
    fadeOutThen([this, then = std::move(then)](bool latest) {
        removeoverlayView();
        then(latest);
    });
}

void LoadVeil::reveal()
{
    Window::key()->addSubview(this);
    setShown(true);
    fadeIn();
}

void LoadVeil::fadeIn()
{
    // Makes any fade-out still running outdated, so its end leaves the GIF playing and m_shown
    // true.
    ++m_fade;
    m_imageView->startAnimating();
    Animation::animate(this, kFadeSeconds, [this] { setAlpha(1); });
}

void LoadVeil::fadeOut() { fadeOutThen({}); }

void LoadVeil::fadeOutComplate(std::function<void()> block)
{
    fadeOutThen([block = std::move(block)](bool) {
        if (block)
            block();
    });
}

void LoadVeil::fadeOutThen(std::function<void(bool latest)> then)
{
    const int fade = ++m_fade;
    Animation::animate(
        this, kFadeSeconds, [this] { setAlpha(0); },
        [this, fade, then = std::move(then)](bool) {
            const bool latest = fade == m_fade;
            if (latest) {
                setShown(false);
                m_imageView->stopAnimating();
            }
            // Runs for an outdated fade too, so a caller waiting for the end is always answered;
            // the argument tells the two cases apart.
            if (then)
                then(latest);
        });
}

void LoadVeil::setShown(bool shown)
{
    // exchange() stores the new value and returns the old one, so accessibility hears of real
    // changes only.
    if (std::exchange(m_shown, shown) == shown)
        return;
    QAccessible::State changed;
    changed.busy = true;
    ViewAccessibility::tellStateChanged(this, changed);
}

View *LoadVeil::overlay()
{
    if (!m_overlayView) {
        m_overlayView = new View(Window::key()->frame());
        m_overlayView->setBackgroundColor(Color::black());
        m_overlayView->setAlpha(0);
        View *overlayView = m_overlayView;
        // This fade runs once, when the layer is made. Put on the window again later, the layer is
        // already at its final alpha.
        Animation::animate(overlayView, kFadeSeconds, [overlayView] { overlayView->setAlpha(kOverlayAlpha); });
    }
    return m_overlayView;
}

View *LoadVeil::removeoverlayView()
{
    // Goes through overlay(), which makes the layer if there is none, so callers get a layer back
    // even before the first showWithOverlay().
    View *overlayView = overlay();
    overlayView->removeFromSuperview();
    return overlayView;
}

void LoadVeil::setGifWithImageName(const QString &name)
{
    m_imageView->stopAnimating();
    m_imageView->setGifFile(QStringLiteral(":/images/") + name);
}

void LoadVeil::setGifWithURL(const QUrl &fileUrl)
{
    m_imageView->stopAnimating();
    // toLocalFile() gives an empty path for a URL that is not a local file.
    m_imageView->setGifFile(fileUrl.toLocalFile());
}

void LoadVeil::setGifWithImages(const QList<QImage> &images)
{
    m_imageView->stopAnimating();
    m_imageView->setAnimationImages(images, kFrameCycleSeconds);
}

void LoadVeil::setGifWithProgress(const QString &text, View *view)
{
    auto *hud = new ProgressHud(view);
    hud->setUserInteractionEnabled(false);
    hud->setLabelText(text);
    auto *pika = new GifView;
    pika->setGifNamed(QStringLiteral("pika2"));
    pika->sizeToFit();
    pika->startAnimating();
    hud->setCustomView(pika);
    hud->setMode(ProgressHud::Mode::CustomView);
    hud->show(true);
}

void LoadVeil::hideHUDForView(View *view) { ProgressHud::hideForView(view, true); }
