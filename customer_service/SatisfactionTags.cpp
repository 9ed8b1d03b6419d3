/*
 * Builds one toggle button for each tag and derives the selection from the buttons' selected
 * state, with no separate record of it. The buttons and m_tags share their indexes, so setTags
 * replaces both together and selection() can pair them.
 */
#include "customer_service/SatisfactionTags.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"

#include <QJsonObject>

namespace {

const int tagsPerRow = 4;
const qreal tagGap = 6;
const qreal tagHeight = 24;

}  // namespace

SatisfactionTags::SatisfactionTags(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

void SatisfactionTags::setTags(const QJsonArray &tags)
{
    // Read before the buttons go, since selection() looks at them; the report at the end then
    // finds the new, unselected ones.
    const bool hadSelection = !selection().isEmpty();
    for (Button *old : std::as_const(m_buttons)) {
        old->removeFromSuperview();
        // Deletion waits for the event loop because a tag's own action can lead here through
        // report().
        old->deleteLater();
    }
    m_buttons.clear();
    m_tags = tags;
    // A width of 306 gives tags 69 wide; index 5 falls in the second column of the second row, at
    // x 81 and y 36.
    const qreal width = (bounds().width() - (tagsPerRow + 1) * tagGap) / tagsPerRow;
    for (int index = 0; index < m_tags.size(); ++index) {
        const QRectF frame(tagGap + (index % tagsPerRow) * (width + tagGap),
                           tagGap + (index / tagsPerRow) * (tagHeight + tagGap), width, tagHeight);
        auto *tag = new Button(frame);
        tag->setFont(Font::system(13));
        tag->setTitle(m_tags.at(index).toObject().value(QStringLiteral("name")).toString());
        tag->setTitleColor(Color::rgb(120, 120, 120));
        tag->setTitleColor(Color::white(), Button::State::Selected);
        tag->setBackgroundColor(Color::white());
        tag->setCornerRadius(tagHeight / 2);
        tag->setBorderWidth(0.5);
        tag->setBorderColor(Color::rgb(200, 200, 200));
        tag->setAction([this, tag] {
            tag->setSelected(!tag->isSelected());
            tag->setBackgroundColor(tag->isSelected() ? Color::rgb(255, 165, 0) : Color::white());
            report();
        });
        addSubview(tag);
        m_buttons << tag;
    }
    if (hadSelection)
        report();
}

QJsonArray SatisfactionTags::selection() const
{
    QJsonArray selected;
    for (int index = 0; index < m_buttons.size(); ++index) {
        if (!m_buttons[index]->isSelected())
            continue;
        // The id is copied as a JSON value, so a number stays a number.
        const QJsonObject tag = m_tags.at(index).toObject();
        selected.append(QJsonObject{{QStringLiteral("id"), tag.value(QStringLiteral("id"))},
                                    {QStringLiteral("name"), tag.value(QStringLiteral("name"))}});
    }
    return selected;
}

void SatisfactionTags::report()
{
    if (m_onSelection)
        m_onSelection(selection());
}
