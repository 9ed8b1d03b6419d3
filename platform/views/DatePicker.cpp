/*
 * Turns a date into three scrolling wheels of text and turns the wheels' resting rows back into a
 * date. A drag or a tap ends in a wheel's settleOn, which scrolls a row to the middle; once it
 * rests there, settled reports a changed row to DatePicker::turned. That builds the new date,
 * passes it through setDate and sends ValueChanged. setDate clamps the date and calls rebuild,
 * which refills the wheels, since the months and days on offer depend on the year and month shown.
 * Rows are offsets from the first value of range, so both directions must use the same range.
 */
#include "platform/views/DatePicker.h"

#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TapGesture.h"

#include <cmath>
#include <functional>

// One wheel: rows of text in a scroll view whose insets let the first and
// the last row reach the middle; it always settles with a row in the middle.
class DatePickerColumn : public ScrollView, private ScrollViewDelegate {
public:
    using Turned = std::function<void(int row)>;

    // Texts and selection arrive later through setTexts and selectRow; `turned` is called with a
    // row number, not a value.
    explicit DatePickerColumn(Turned turned) : m_turned(std::move(turned))
    {
        setShowsVerticalScrollIndicator(false);
        setScrollDelegate(this);
        auto *tap = new TapGesture([this](GestureRecognizer &recognizer) {
            // Rounds down rather than towards zero: a tap at y = -5, in the inset above the rows,
            // gives row -1 and is ignored, where a plain cast would give row 0.
            const int row = int(std::floor(recognizer.locationInView(contentView()).y() / DatePicker::rowHeight));
            if (row >= 0 && row < m_labels.size())
                settleOn(row);
        });
        addGestureRecognizer(tap);
    }

    // Reuses the labels there are and adds or drops only the difference. placeRows then goes back
    // to the old selected row, so a caller whose rows have shifted must follow with selectRow, as
    // rebuild does.
    void setTexts(const QStringList &texts, const QFont &font, const QColor &color)
    {
        // Deletion is deferred because a turn can lead here while a scroll callback is still on
        // the stack.
        while (m_labels.size() > texts.size())
            m_labels.takeLast()->deleteLater();
        while (m_labels.size() < texts.size()) {
            auto *label = new Label;
            label->setTextAlignment(Qt::AlignHCenter);
            addSubview(label);
            m_labels.append(label);
        }
        for (int row = 0; row < texts.size(); ++row) {
            m_labels[row]->setText(texts[row]);
            m_labels[row]->setFont(font);
            m_labels[row]->setTextColor(color);
        }
        placeRows();
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Label *label : m_labels)
            all << label->text();
        return all;
    }

    // Leaves m_settling alone, so this scroll by itself reports no turn.
    void selectRow(int row, bool animated)
    {
        m_selected = row;
        setContentOffset(offsetOf(row), animated && !isDragging());
    }

    // Depends on the height of the bounds, so it has to run again after each new frame. With a
    // height of 160 the inset is (160 - 32) / 2 = 64.
    void placeRows()
    {
        const qreal middle = (bounds().height() - DatePicker::rowHeight) / 2;
        setContentInset(QMarginsF(0, middle, 0, middle));
        for (int row = 0; row < m_labels.size(); ++row)
            m_labels[row]->setFrame(QRectF(0, row * DatePicker::rowHeight, bounds().width(), DatePicker::rowHeight));
        setContentSize(QSizeF(bounds().width(), m_labels.size() * DatePicker::rowHeight));
        // A wheel the finger or its momentum still moves keeps its offset; it settles by itself
        // when it stops.
        if (!isDragging() && !isDecelerating())
            setContentOffset(offsetOf(m_selected));
    }

private:
    // The offset that puts a row in the middle: with an inset of 64, row 3 gives 3 * 32 - 64 = 32.
    QPointF offsetOf(int row) const { return QPointF(0, row * DatePicker::rowHeight - contentInset().top()); }
    // The inverse of offsetOf, rounded to the nearest row: offset 45 with an inset of 64 gives 109
    // / 32 = 3.4, so row 3. The bound covers a wheel pulled past its ends.
    int rowAtMiddle() const
    {
        const int row = int(std::lround((contentOffset().y() + contentInset().top()) / DatePicker::rowHeight));
        return qBound(0, row, int(m_labels.size()) - 1);
    }
    void settleOn(int row)
    {
        m_settling = row;
        // Already in place, there is no scroll whose end could call settled, so it is called here.
        if (contentOffset() == offsetOf(row))
            return settled();
        setContentOffset(offsetOf(row), true);
    }
    // Reports a row once: m_settling is cleared first, and the end of a scroll that settleOn did
    // not start finds -1 and stops. m_selected is set before the callback, because the callback
    // rebuilds the wheels and may select another row.
    void settled()
    {
        const int row = m_settling;
        m_settling = -1;
        if (row < 0 || row == m_selected)
            return;
        m_selected = row;
        m_turned(row);
    }
    void scrollViewDidEndDragging(ScrollView &, bool willDecelerate) override
    {
        if (!willDecelerate)
            settleOn(rowAtMiddle());
    }
    void scrollViewDidEndDecelerating(ScrollView &) override { settleOn(rowAtMiddle()); }
    void scrollViewDidEndScrollingAnimation(ScrollView &) override { settled(); }

    Turned m_turned;
    QList<Label *> m_labels;
    int m_selected = 0;
    int m_settling = -1;
};

namespace {

constexpr qreal kDatePickerFontSize = 17;

bool isChinese(const QLocale &locale) { return locale.language() == QLocale::Chinese; }

}  // namespace

DatePicker::DatePicker(const QRectF &frame, QWidget *parent)
    : Control(frame, parent),
      m_date(QDate::currentDate()),
      m_minimum(1900, 1, 1),
      m_maximum(2100, 12, 31)
{
    setClipsToBounds(true);
    for (int place = 0; place < 3; ++place) {
        // The component is looked up when the wheel turns, not now, so the same column serves
        // another component after setLocale.
        m_columns[place] = new DatePickerColumn([this, place](int row) { turned(order()[place], row); });
        addSubview(m_columns[place]);
    }
    // Added after the wheels, the lines lie over them, so they must not take touches.
    for (View *&line : m_selectionLines) {
        line = new View;
        line->setUserInteractionEnabled(false);
        addSubview(line);
    }
    // Colours the lines and, through rebuild, fills the wheels for the first time; the columns and
    // lines must exist by now.
    setTextColor(m_textColor);
}

DatePicker::~DatePicker() = default;

// An invalid date leaves the current one. The wheels are rebuilt even when the date stays the
// same, which the setters of the limits rely on.
void DatePicker::setDate(const QDate &date, bool animated)
{
    if (date.isValid())
        m_date = qBound(m_minimum, date, m_maximum);
    rebuild(animated);
}

// A minimum past the maximum pulls the maximum along, so the range keeps at least one day: 1
// January 2120 against the default maximum makes both limits, and the date, that day.
void DatePicker::setMinimumDate(const QDate &date)
{
    m_minimum = date;
    m_maximum = qMax(m_maximum, m_minimum);
    setDate(m_date);
}

void DatePicker::setMaximumDate(const QDate &date)
{
    m_maximum = date;
    m_minimum = qMin(m_minimum, m_maximum);
    setDate(m_date);
}

void DatePicker::setLocale(const QLocale &locale)
{
    m_locale = locale;
    rebuild(false);
}

void DatePicker::setTextColor(const QColor &color)
{
    m_textColor = color;
    QColor lineColor = color;
    lineColor.setAlphaF(0.3f);
    for (View *line : m_selectionLines)
        line->setBackgroundColor(lineColor);
    rebuild(false);
}

std::array<DatePicker::Component, 3> DatePicker::order() const
{
    if (isChinese(m_locale))
        return {Year, Month, Day};
    return {Day, Month, Year};
}

// Limits narrow a wheel only where the date shown touches them: with a minimum of 20 May 2017 and
// 25 May 2017 shown, months start at 5 and days at 20; in June 2017 days start at 1.
std::pair<int, int> DatePicker::range(Component component) const
{
    switch (component) {
    case Year:
        return {m_minimum.year(), m_maximum.year()};
    case Month:
        return {m_date.year() == m_minimum.year() ? m_minimum.month() : 1,
                m_date.year() == m_maximum.year() ? m_maximum.month() : 12};
    case Day: {
        const bool firstMonth = m_date.year() == m_minimum.year() && m_date.month() == m_minimum.month();
        const bool lastMonth = m_date.year() == m_maximum.year() && m_date.month() == m_maximum.month();
        return {firstMonth ? m_minimum.day() : 1, lastMonth ? m_maximum.day() : m_date.daysInMonth()};
    }
    }
    // First past last, an empty range.
    return {0, -1};
}

QString DatePicker::text(Component component, int value) const
{
    if (!isChinese(m_locale))
        return QString::number(value);
    // Indexed by Component, so the order must match the enum.
    static const QString suffixes[] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    return QString::number(value) + suffixes[component];
}

void DatePicker::rebuild(bool animated)
{
    // Also indexed by Component, not by place on the screen.
    const int values[] = {m_date.year(), m_date.month(), m_date.day()};
    for (int place = 0; place < 3; ++place) {
        const Component component = order()[place];
        const auto [first, last] = range(component);
        QStringList texts;
        for (int value = first; value <= last; ++value)
            texts << text(component, value);
        m_columns[place]->setTexts(texts, Font::system(kDatePickerFontSize), m_textColor);
        m_columns[place]->selectRow(values[component] - first, animated);
    }
}

void DatePicker::turned(Component component, int row)
{
    // Must be read before the date changes, since the row was counted in the range of the old
    // date.
    const int value = range(component).first + row;
    int year = m_date.year();
    int month = m_date.month();
    int day = m_date.day();
    (component == Year ? year : component == Month ? month : day) = value;
    // A shorter month keeps its last day.
    day = qMin(day, QDate(year, month, 1).daysInMonth());
    // From 31 January 2023, month row 1 gives February and day 28. setDate may move the date
    // further: with a minimum of 20 May 2017, turning 10 March 2018 to 2017 gives 20 May 2017.
    setDate(QDate(year, month, day), true);
    // Sent after setDate, so the action reads the new date.
    sendActions(Event::ValueChanged);
}

QStringList DatePicker::columnTexts(int component) const
{
    for (int place = 0; place < 3; ++place)
        if (order()[place] == component)
            return m_columns[place]->texts();
    return {};
}

QPointF DatePicker::pointOfRow(int component, const QString &text) const
{
    for (int place = 0; place < 3; ++place) {
        if (order()[place] != component)
            continue;
        const int row = int(m_columns[place]->texts().indexOf(text));
        if (row < 0)
            return {};
        const DatePickerColumn *column = m_columns[place];
        const QPointF inContent(column->bounds().width() / 2, (row + 0.5) * rowHeight);
        // From content to picker coordinates: row 3 has its centre at 112, and an offset of 32
        // puts it at 80. A row scrolled out of sight gives a point outside the wheel.
        return column->frame().topLeft() + inContent - column->contentOffset();
    }
    return {};
}

void DatePicker::layoutSubviews()
{
    qreal x = 0;
    for (int place = 0; place < 3; ++place) {
        // The year wheel is the widest.
        const qreal share = (order()[place] == Year ? 0.4 : 0.3) * bounds().width();
        m_columns[place]->setFrame(QRectF(x, 0, share, bounds().height()));
        // Needs the frame just set, for the insets and the row widths.
        m_columns[place]->placeRows();
        x += share;
    }
    const qreal middle = (bounds().height() - rowHeight) / 2;
    m_selectionLines[0]->setFrame(QRectF(0, middle, bounds().width(), 0.5));
    m_selectionLines[1]->setFrame(QRectF(0, middle + rowHeight, bounds().width(), 0.5));
}
