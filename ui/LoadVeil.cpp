#include "ui/LoadVeil.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/GifView.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

#include <QPointer>

namespace {

constexpr double kFadeSeconds = 0.3;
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

LoadVeil *LoadVeil::instance()
{
    static QPointer<LoadVeil> shared;
    if (!shared)
        shared = new LoadVeil;
    return shared;
}

void LoadVeil::show()
{
    if (m_shown)
        fadeOut([this] { reveal(); });
    else
        reveal();
}

void LoadVeil::dismiss()
{
    if (m_shown)
        fadeOut({});
}

void LoadVeil::setGifWithImageName(const QString &name)
{
    m_imageView->stopAnimating();
    m_imageView->setGifFile(QStringLiteral(":/images/") + name);
}

void LoadVeil::reveal()
{
    Window::key()->addSubview(this);
    m_shown = true;
    fadeIn();
}

void LoadVeil::fadeIn()
{
    ++m_fade;
    m_imageView->startAnimating();
    Animation::animate(this, kFadeSeconds, [this] { setAlpha(1); });
}

void LoadVeil::fadeOut(std::function<void()> then)
{
    const int fade = ++m_fade;
    Animation::animate(
        this, kFadeSeconds, [this] { setAlpha(0); },
        [this, fade, then = std::move(then)](bool) {
            if (fade != m_fade)
                return;
            m_shown = false;
            m_imageView->stopAnimating();
            if (then)
                then();
        });
}
