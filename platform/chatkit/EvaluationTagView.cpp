/*
 * Shows tags as toggle buttons that wrap into lines. The choice lives in the buttons' selected
 * state: selectedTags reads it back by index, so m_buttons and m_tags must keep the same length
 * and order. Taps and setTags both pass the whole choice on through report.
 */
#include "platform/chatkit/EvaluationTagView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"

namespace {

constexpr qreal kTagHeight = 26;
constexpr qreal kTagGap = 8;

void showChosen(Button *button)
{
    const bool chosen = button->isSelected();
    button->setBackgroundColor(chosen ? Color::rgb(36, 149, 207) : Qt::white);
    button->setBorderColor(chosen ? Color::rgb(36, 149, 207) : Color::rgb(200, 200, 200));
}

}  // namespace

EvaluationTagView::EvaluationTagView(const QRectF &frame) : View(frame) {}

void EvaluationTagView::setTags(const QList<EvaluationTag> &tags)
{
    // Read before the buttons are deleted, as the choice goes with them.
    const bool hadChoice = !selectedTags().isEmpty();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_tags = tags;
    for (const EvaluationTag &tag : tags) {
        auto *button = new Button;
        button->setTitle(tag.name);
        button->setFont(Font::system(13));
        button->setTitleColor(Color::rgb(90, 90, 90));
        button->setTitleColor(Qt::white, Button::State::Selected);
        button->setBorderWidth(0.5);
        button->setCornerRadius(kTagHeight / 2);
        showChosen(button);
        button->setAction([this, button] {
            // The state flips first; showChosen and report both read it.
            button->setSelected(!button->isSelected());
            showChosen(button);
            report();
        });
        addSubview(button);
        m_buttons.append(button);
    }
    setNeedsLayout();
    if (hadChoice)
        report();
}

QList<EvaluationTag> EvaluationTagView::selectedTags() const
{
    QList<EvaluationTag> chosen;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isSelected())
            chosen.append(m_tags[i]);
    return chosen;
}

void EvaluationTagView::report()
{
    if (selectionChanged)
        selectionChanged(selectedTags());
}

void EvaluationTagView::layoutSubviews()
{
    qreal x = 0;
    qreal y = 0;
    for (Button *button : m_buttons) {
        const qreal width = qMin(bounds().width(), button->sizeThatFits(bounds().size()).width() + 20);
        // At a width of 200, tags 80, 90 and 60 wide start at 0, 88 and, since 186 + 60 exceeds
        // 200, at 0 on the next line, y 34. The x > 0 test keeps a tag as wide as the view from
        // leaving an empty line above it.
        if (x > 0 && x + width > bounds().width()) {
            x = 0;
            y += kTagHeight + kTagGap;
        }
        button->setFrame(QRectF(x, y, width, kTagHeight));
        x += width + kTagGap;
    }
}
