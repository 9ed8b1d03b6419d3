/*
 * Shows one modal sheet at a time in the key window and reports the chosen index. Showing builds
 * the rows, places the panel just below the window's bottom edge and animates it up. A button or a
 * tap outside the panel ends in the same press step, which accepts one choice, starts the lowering
 * and calls the handler. A shared guarded pointer marks the sheet as up until the lowering has
 * finished.
 */
#include "platform/views/ActionSheet.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

#include <QPointer>

namespace {

constexpr qreal kSheetMargin = 8;
constexpr qreal kSheetButtonHeight = 57;
constexpr qreal kSheetTitlePadding = 14;
constexpr qreal kSheetLine = 0.5;
// Kept clear of the home indicator on the tall screen.
constexpr qreal kTallScreenBottom = 34;
constexpr double kSheetSeconds = 0.3;
const QColor kDim = Color::rgb(0, 0, 0, 0.4);

// The guarded pointer turns null by itself when the sheet is destroyed, for instance along with
// its window, so a lost sheet does not block later ones.
QPointer<ActionSheet> &sheetUp()
{
    static QPointer<ActionSheet> sheet;
    return sheet;
}

QColor roleColor(ActionSheet::Role role)
{
    return role == ActionSheet::Role::Destructive ? Color::hex(0xff3b30) : Color::hex(0x007aff);
}

View *newCard(qreal width)
{
    auto *card = new View(QRectF(0, 0, width, 0));
    card->setBackgroundColor(Color::rgb(248, 248, 248));
    card->setCornerRadius(13);
    card->setClipsToBounds(true);
    return card;
}

void addLine(View *card, qreal top, qreal width)
{
    auto *line = new View(QRectF(0, top, width, kSheetLine));
    line->setBackgroundColor(Color::rgb(200, 200, 200));
    card->addSubview(line);
}

}  // namespace

ActionSheet *ActionSheet::show(const QString &title, const QList<Action> &actions, OnChoice onChoice)
{
    if (isSheetUp())
        return nullptr;
    Window *window = Window::key();
    auto *sheet = new ActionSheet(title, std::move(onChoice));
    // The frame must be set before building, because the row width is taken from the sheet's
    // bounds.
    sheet->setFrame(window->bounds());
    sheet->build(actions);
    window->addSubview(sheet);
    sheetUp() = sheet;
    // The panel's top starts at the sheet's bottom edge, out of sight; the animation then raises
    // it by exactly its own height.
    sheet->m_panel->setFrame(sheet->panelFrameAt(sheet->bounds().height()));
    Animation::animate(sheet, kSheetSeconds, [sheet] {
        sheet->setBackgroundColor(kDim);
        sheet->m_panel->setFrame(sheet->panelFrameAt(sheet->bounds().height() - sheet->m_panel->frame().height()));
    });
    return sheet;
}

bool ActionSheet::isSheetUp() { return !sheetUp().isNull(); }

ActionSheet::ActionSheet(const QString &title, OnChoice onChoice) : m_title(title), m_onChoice(std::move(onChoice))
{
    setBackgroundColor(Color::clear());
}

void ActionSheet::build(const QList<Action> &actions)
{
    const qreal width = bounds().width() - 2 * kSheetMargin;
    m_panel = new View;
    View *group = newCard(width);
    qreal top = 0;
    if (!m_title.isEmpty()) {
        auto *label = new Label;
        label->setFont(Font::system(13));
        label->setTextColor(Color::rgb(143, 143, 143));
        label->setNumberOfLines(0);
        label->setLineBreakMode(Label::LineBreak::WordWrap);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setText(m_title);
        const qreal textWidth = width - 2 * kSheetTitlePadding;
        const qreal height = label->sizeThatFits(QSizeF(textWidth, 0)).height();
        label->setFrame(QRectF(kSheetTitlePadding, kSheetTitlePadding, textWidth, height));
        group->addSubview(label);
        // The title takes its text height plus padding above and below: a text 16 high puts the
        // first row at 16 + 28 = 44.
        top = height + 2 * kSheetTitlePadding;
    }
    for (int index = 0; index < actions.size(); ++index) {
        if (m_cancelIndex < 0 && actions.at(index).role == Role::Cancel) {
            m_cancelIndex = index;
            // The empty entry keeps button positions equal to action indexes; it is filled once
            // the cancel card exists.
            m_buttons.append(nullptr);
            continue;
        }
        // A line separates a row from whatever is above it, the title included; a first row
        // without a title gets none.
        if (top > 0)
            addLine(group, top, width);
        m_buttons.append(addButton(group, actions.at(index), index, top));
        top += kSheetButtonHeight;
    }
    // Heights add up from the top: two actions without a title and a cancel give 114 + 8 + 57 + 8
    // = 187, and a tall screen makes that 221. The extra height lies under the last card, as the
    // panel is aligned to the bottom.
    qreal panelHeight = 0;
    if (top > 0) {
        group->setFrame(QRectF(0, 0, width, top));
        m_panel->addSubview(group);
        panelHeight = top + kSheetMargin;
    } else {
        // With neither title nor group rows the card was never given a parent, so it has to be
        // deleted here.
        delete group;
    }
    if (m_cancelIndex >= 0) {
        View *cancelCard = newCard(width);
        cancelCard->setFrame(QRectF(0, panelHeight, width, kSheetButtonHeight));
        m_buttons[m_cancelIndex] = addButton(cancelCard, actions.at(m_cancelIndex), m_cancelIndex, 0);
        m_panel->addSubview(cancelCard);
        panelHeight += kSheetButtonHeight + kSheetMargin;
    }
    if (Screen::isTallScreen())
        panelHeight += kTallScreenBottom;
    m_panel->setFrame(QRectF(0, 0, width, panelHeight));
    addSubview(m_panel);
}

Button *ActionSheet::addButton(View *card, const Action &action, int index, qreal top)
{
    // Below a line, unless it is the card's first row.
    const qreal line = top > 0 ? kSheetLine : 0;
    // The line's thickness comes out of the row: at top 57 the button starts at 57.5 and is 56.5
    // high, so rows stay 57 apart.
    auto *button = new Button(QRectF(0, top + line, card->bounds().width(), kSheetButtonHeight - line));
    button->setFont(action.role == Role::Cancel ? Font::bold(20) : Font::system(20));
    button->setTitle(action.title);
    const QColor color = action.titleColor.isValid() ? action.titleColor : roleColor(action.role);
    button->setTitleColor(color);
    QColor pressed = color;
    pressed.setAlphaF(0.4);
    button->setTitleColor(pressed, Button::State::Highlighted);
    button->setAction([this, index] { press(index); });
    card->addSubview(button);
    return button;
}

QRectF ActionSheet::panelFrameAt(qreal top) const
{
    return QRectF(kSheetMargin, top, m_panel->frame().width(), m_panel->frame().height());
}

void ActionSheet::press(int index)
{
    // Further presses during the lowering are ignored, so the handler runs at most once.
    if (m_closing)
        return;
    m_closing = true;
    setUserInteractionEnabled(false);
    // The local copy keeps the handler alive through its call even if the sheet is destroyed
    // meanwhile.
    const OnChoice onChoice = m_onChoice;
    Animation::animate(
        this, kSheetSeconds,
        [this] {
            setBackgroundColor(Color::clear());
            m_panel->setFrame(panelFrameAt(bounds().height()));
        },
        [this](bool) {
            // Cleared here because deletion waits for the event loop, and until then the guarded
            // pointer would still report a sheet as up.
            if (sheetUp() == this)
                sheetUp() = nullptr;
            deleteLater();
        });
    // The handler is called once the lowering has been started, not from its completion.
    if (onChoice)
        onChoice(index);
}

void ActionSheet::touchEnded(const Touch &touch)
{
    // Touches in the gaps between the cards count as inside the panel and do not close the sheet.
    if (!m_panel->frame().contains(touch.locationInView(this)))
        press(m_cancelIndex);
}
