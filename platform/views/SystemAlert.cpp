/*
 * Builds a modal card by hand, adds it to the key window and fades it in. The layout runs top to
 * bottom with a running y that ends as the card's height. Button presses, calls from code and taps
 * on an alert without buttons meet in press(), which fades the alert out, reports the index and
 * lets the alert delete itself.
 */
#include "platform/views/SystemAlert.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"


namespace {

constexpr qreal kCardWidth = 270;
constexpr qreal kPadding = 16;
constexpr qreal kButtonHeight = 44;
constexpr qreal kLine = 0.5;
constexpr double kFadeSeconds = 0.2;

}  // namespace

// Needs a key window. The frame is set before build(), which centres the card in the alert's
// bounds. The returned alert deletes itself after closing, so callers must not keep the bare
// pointer beyond that.
SystemAlert *SystemAlert::show(const QString &title, const QString &message, const QStringList &buttons,
                               OnButton onButton)
{
    auto *alert = new SystemAlert(title, message, std::move(onButton));
    Window *window = Window::key();
    alert->setFrame(window->bounds());
    alert->build(buttons);
    window->addSubview(alert);
    alert->setAlpha(0);
    Animation::animate(alert, kFadeSeconds, [alert] { alert->setAlpha(1); });
    return alert;
}

SystemAlert::SystemAlert(const QString &title, const QString &message, OnButton onButton)
    : m_title(title), m_message(message), m_onButton(std::move(onButton))
{
    setBackgroundColor(Color::rgb(0, 0, 0, 0.4));
}

void SystemAlert::build(const QStringList &buttons)
{
    auto *card = new View;
    card->setBackgroundColor(Color::rgb(248, 248, 248));
    card->setCornerRadius(13);
    card->setClipsToBounds(true);
    const qreal textWidth = kCardWidth - 2 * kPadding;
    qreal y = kPadding + 4;
    for (const auto &[text, font] : {std::pair{m_title, Font::bold(17)}, std::pair{m_message, Font::system(13)}}) {
        // An empty title or message takes no room, not even the gap after it.
        if (text.isEmpty())
            continue;
        auto *label = new Label;
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setLineBreakMode(Label::LineBreak::WordWrap);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setText(text);
        const QSizeF fits = label->sizeThatFits(QSizeF(textWidth, 0));
        label->setFrame(QRectF(kPadding, y, textWidth, fits.height()));
        card->addSubview(label);
        y += fits.height() + 6;
    }
    // Turns the gap of 6 after the last label into the full padding of 16.
    y += kPadding - 6;

    const bool sideBySide = buttons.size() == 2;
    for (int index = 0; index < buttons.size(); ++index) {
        const qreal width = sideBySide ? kCardWidth / 2 : kCardWidth;
        // Two buttons start at 0 and 135 on the same row; otherwise each starts 44 below the one
        // before.
        const qreal x = sideBySide ? index * width : 0;
        const qreal top = sideBySide ? y : y + index * kButtonHeight;
        auto *line = new View(QRectF(0, top, kCardWidth, kLine));
        line->setBackgroundColor(Color::rgb(200, 200, 200));
        card->addSubview(line);
        if (sideBySide && index == 1) {
            auto *divider = new View(QRectF(width, top, kLine, kButtonHeight));
            divider->setBackgroundColor(Color::rgb(200, 200, 200));
            card->addSubview(divider);
        }
        auto *button = new Button(QRectF(x, top + kLine, width, kButtonHeight - kLine));
        // The last of several buttons is bold; a single one is not.
        button->setFont(index == buttons.size() - 1 && buttons.size() > 1 ? Font::bold(17) : Font::system(17));
        button->setTitle(buttons.at(index));
        button->setTitleColor(Color::hex(0x007aff));
        button->setTitleColor(Color::hex(0x007aff, 0.4), Button::State::Highlighted);
        button->setAction([this, index] { press(index); });
        card->addSubview(button);
        m_buttons.append(button);
    }
    if (!buttons.isEmpty())
        y += sideBySide ? kButtonHeight : buttons.size() * kButtonHeight;

    // Done last, because y is the card's full height only now.
    card->setFrame(QRectF((bounds().width() - kCardWidth) / 2, (bounds().height() - y) / 2, kCardWidth, y));
    addSubview(card);
}

void SystemAlert::press(int index)
{
    // The alert stays on screen during the fade, and a second press in that time must not report
    // again.
    if (m_closing)
        return;
    m_closing = true;
    setUserInteractionEnabled(false);
    // A copy of its own keeps the handler valid while it runs, even if the alert is deleted
    // meanwhile.
    const OnButton onButton = m_onButton;
    Animation::animate(this, kFadeSeconds, [this] { setAlpha(0); }, [this](bool) { deleteLater(); });
    if (onButton)
        onButton(index);
}

void SystemAlert::touchEnded(const Touch &)
{
    // With buttons present, a tap beside them is swallowed and does nothing.
    if (m_buttons.isEmpty())
        press(-1);
}
