#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/TextLayout.h"
#include "platform/views/View.h"

#include <QUrl>
#include <optional>

// A message's text with its links ("scheme://…") marked, laid out from the
// top-left corner. It takes no touches: its bubble asks what a tap hit.
class LinkText : public View {
    Q_OBJECT
public:
    explicit LinkText(QWidget *parent = nullptr);

    void setText(const QString &text, const QColor &color);
    QString text() const { return m_text.string(); }
    static AttributedString marked(const QString &text, const QColor &color);
    // The size the text takes with `width` across at most.
    static QSizeF sizeFor(const QString &text, qreal width);
    // The link under `point`, whatever its scheme.
    std::optional<QString> linkAt(const QPointF &point) const;
    // The address of a link that may be opened: http and https only.
    static std::optional<QUrl> openable(const QString &link);

    // Read as the text it shows.
    QAccessible::Role accessibilityRole() const override { return QAccessible::StaticText; }
    QString accessibilityLabel() const override { return text(); }

protected:
    void draw(QPainter &painter) override;

private:
    static TextLayout::Options options(qreal width);
    TextLayout layout() const;

    AttributedString m_text;
};
