#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QString>
#include <functional>

class Button;

// One tag a rating degree offers.
struct EvaluationTag {
    QString id;
    QString name;
};

// The tags of one degree as toggles, wrapped in lines.
class EvaluationTagView : public View {
    Q_OBJECT
public:
    explicit EvaluationTagView(const QRectF &frame = {});

    // Shows `tags` with none chosen; when something was chosen, reports the empty choice.
    void setTags(const QList<EvaluationTag> &tags);
    const QList<EvaluationTag> &tags() const { return m_tags; }
    // The chosen tags, in the degree's order.
    QList<EvaluationTag> selectedTags() const;
    // Told the whole choice after each toggle and when the degree changes.
    std::function<void(const QList<EvaluationTag> &selected)> selectionChanged;

protected:
    void layoutSubviews() override;

private:
    void report();

    QList<EvaluationTag> m_tags;
    QList<Button *> m_buttons;
};
