#pragma once
#include "platform/views/View.h"

#include <QJsonArray>
#include <QList>
#include <functional>

class Button;

// The tags of one degree as toggles, in rows. Reports the whole selection,
// in the tags' order, after every toggle.
class SatisfactionTags : public View {
    Q_OBJECT
public:
    explicit SatisfactionTags(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Shows `tags` (each {"id", "name"}), none selected; a selection that
    // goes with the old tags is reported as empty.
    void setTags(const QJsonArray &tags);
    QJsonArray tags() const { return m_tags; }
    QJsonArray selection() const;
    void setOnSelection(std::function<void(const QJsonArray &selection)> onSelection)
    {
        m_onSelection = std::move(onSelection);
    }

private:
    void report();

    QJsonArray m_tags;
    QList<Button *> m_buttons;
    std::function<void(const QJsonArray &)> m_onSelection;
};
