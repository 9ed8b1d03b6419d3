#pragma once
#include "platform/views/Control.h"

#include <QDate>
#include <QLocale>
#include <array>

class DatePickerColumn;

// A picker of days: three wheels (year, month, day in the Chinese calendar
// texts "2017年", "5月", "2日"; day, month, year as plain numbers in other
// locales) that turn by dragging or by a tap on a row, and offer only the
// days from minimumDate to maximumDate. Each turn by the member settles on a
// row and sends ValueChanged with the new date; setDate sends nothing.
class DatePicker : public Control {
    Q_OBJECT
public:
    explicit DatePicker(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~DatePicker() override;

    QDate date() const { return m_date; }
    // Kept within the minimum and maximum.
    void setDate(const QDate &date, bool animated = false);
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate &date);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate &date);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // The texts a wheel offers, top to bottom: 0 year, 1 month, 2 day.
    QStringList columnTexts(int component) const;
    // The centre of a wheel's row of `text`, in the picker's coordinates, or
    // a null point when the wheel does not offer it.
    QPointF pointOfRow(int component, const QString &text) const;

    static constexpr qreal rowHeight = 32;

protected:
    void layoutSubviews() override;

private:
    enum Component { Year, Month, Day };
    // Columns by their place on the screen.
    std::array<Component, 3> order() const;
    void rebuild(bool animated);
    void turned(Component component, int row);
    QString text(Component component, int value) const;
    // The values a wheel offers for the date shown.
    std::pair<int, int> range(Component component) const;

    QDate m_date;
    QDate m_minimum;
    QDate m_maximum;
    QLocale m_locale;
    QColor m_textColor = Qt::black;
    std::array<DatePickerColumn *, 3> m_columns{};
    std::array<View *, 2> m_selectionLines{};
};
