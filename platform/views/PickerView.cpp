/*
 * Builds a picker from one wheel per component, each a clipped view whose content view slides up
 * and down behind a fixed band. A reload makes the wheels, gives them their frames, then fills
 * them with row views from the delegate. Drags and taps end in PickerWheel::moveTo, which settles
 * the content on a row and reports back through wheelSettled; selectRow takes the same path
 * without the report. The scroll position lives only in the content view's frame, while the
 * selected row is stored apart and changes when a move has finished.
 */
#include "platform/views/PickerView.h"

#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/PanGesture.h"
#include "platform/views/TapGesture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kWheelSettleSeconds = 0.3;
// How far a released wheel runs on: its speed times this many seconds.
constexpr double kWheelRunOn = 0.2;

}  // namespace

// One column of rows that scrolls vertically and settles on a row in the
// band across its middle.
class PickerWheel : public View {
public:
    PickerWheel(PickerView *picker, int component)
        : View(QRectF(), picker), m_picker(picker), m_component(component), m_content(new View(QRectF(), this))
    {
        setClipsToBounds(true);
        auto *pan = new PanGesture([this](GestureRecognizer &g) { panned(static_cast<PanGesture &>(g)); });
        addGestureRecognizer(pan);
        addGestureRecognizer(new TapGesture([this](GestureRecognizer &g) { tapped(g); }));
    }

    int component() const { return m_component; }
    int rowCount() const { return int(m_rows.size()); }
    // An empty wheel keeps 0 in m_selected, so the lack of rows has to be reported as -1 here.
    int selected() const { return m_rows.isEmpty() ? -1 : m_selected; }
    View *rowView(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr; }

    // Takes the rows of a new load; the old row views go to `make` for reuse.
    void load(int rows, qreal rowHeight, const std::function<View *(int row, View *reusing)> &make)
    {
        // The old views leave the wheel but stay alive in this list until a row takes them over or
        // they are deleted below.
        QList<View *> reusable = std::exchange(m_rows, {});
        for (View *view : reusable)
            view->removeFromSuperview();
        m_rowHeight = rowHeight;
        for (int row = 0; row < rows; ++row) {
            View *reusing = reusable.isEmpty() ? nullptr : reusable.takeLast();
            View *view = make(row, reusing);
            // A view that was offered but not used goes back in the list, to be offered to the
            // next row.
            if (view != reusing && reusing)
                reusable.append(reusing);
            // An empty view stands in for a missing one, so that the index in m_rows is still the
            // row number.
            if (!view)
                view = new View;
            // The callback may return an old view other than the one offered. It must leave the
            // list, or it would be offered again or deleted while in use.
            reusable.removeAll(view);
            m_content->addSubview(view);
            m_rows.append(view);
        }
        qDeleteAll(reusable);
        // The selection keeps its index over a reload if it can: row 7 of 10 becomes row 4 when 5
        // rows remain. The delegate is not told of this change.
        m_selected = qBound(0, m_selected, qMax(0, rows - 1));
        placeRows();
    }

    // Clamps the row, so callers may pass one beyond either end. `tell` is true for moves made by
    // touch and false for those made by selectRow.
    void moveTo(int row, bool animated, bool tell)
    {
        if (m_rows.isEmpty())
            return;
        row = qBound(0, row, rowCount() - 1);
        const QRectF target = contentFrame(row * m_rowHeight);
        if (!animated) {
            m_content->setFrame(target);
            // Stored before the delegate is told, so that selectedRow called from didSelectRow
            // gives the new row.
            m_selected = row;
            if (tell)
                m_picker->wheelSettled(this, row);
            return;
        }
        Animation::Options options;
        options.duration = kWheelSettleSeconds;
        options.curve = Animation::easeOut();
        Animation::animate(
            this, options, [this, target] { m_content->setFrame(target); },
            [this, row, tell](bool finished) {
                // A move that was cut short leaves the old selection in place and reports nothing.
                // Until the animation finishes, selected() still gives the row from before.
                if (!finished)
                    return;
                m_selected = row;
                if (tell)
                    m_picker->wheelSettled(this, row);
            });
    }

    // Puts the content back on the selected row, so a load or a change of size ends with that row
    // in the band, wherever the wheel had been scrolled.
    void placeRows()
    {
        for (int row = 0; row < m_rows.size(); ++row)
            m_rows[row]->setFrame(QRectF(0, row * m_rowHeight, bounds().width(), m_rowHeight));
        m_content->setFrame(contentFrame(selected() < 0 ? 0 : selected() * m_rowHeight));
    }

protected:
    void sizeChanged() override { placeRows(); }

private:
    // An offset is the distance scrolled from row 0, which lies in the band at offset 0. In a
    // wheel 216 high with rows of 44 the band starts at 86. Row 2 has offset 88, so the content's
    // top is at -2 and the row's top is at -2 + 88 = 86.
    qreal bandTop() const { return (bounds().height() - m_rowHeight) / 2; }
    qreal offset() const { return bandTop() - m_content->frame().top(); }
    // The offset that brings the last row into the band: 176 for 5 rows of 44.
    qreal maxOffset() const { return qMax(0, rowCount() - 1) * m_rowHeight; }
    QRectF contentFrame(qreal offset) const
    {
        return QRectF(0, bandTop() - offset, bounds().width(), rowCount() * m_rowHeight);
    }

    void panned(PanGesture &pan)
    {
        if (m_rows.isEmpty())
            return;
        // The translation counts from the touch-down point, so the position is worked out from
        // m_dragStart each time and not added up move by move.
        const qreal dy = pan.translationInView(this).y();
        switch (pan.state()) {
        case GestureRecognizer::State::Began:
            m_dragStart = offset();
            [[fallthrough]];
        case GestureRecognizer::State::Changed:
            // Dragging down lowers the offset, hence the minus sign. The bounds stop the wheel at
            // its first and last rows.
            m_content->setFrame(contentFrame(qBound<qreal>(0, m_dragStart - dy, maxOffset())));
            break;
        case GestureRecognizer::State::Ended:
        // A cancelled drag settles too, so that the wheel is not left between two rows.
        case GestureRecognizer::State::Cancelled: {
            // At offset 100, released while moving up at 300 points a second, the wheel aims for
            // 100 + 60 = 160. That is 3.64 rows of 44, so it settles on row 4; moveTo clamps an
            // aim past either end.
            const qreal runOn = offset() - pan.velocityInView(this).y() * kWheelRunOn;
            moveTo(int(std::lround(runOn / m_rowHeight)), true, true);
            break;
        }
        default:
            break;
        }
    }

    void tapped(GestureRecognizer &tap)
    {
        const qreal y = tap.locationInView(this).y() - m_content->frame().top();
        // Rounds down, not towards zero: a tap 10 points above the first row gives -1 and is
        // ignored, where a plain cast would give row 0.
        const int row = int(std::floor(y / m_rowHeight));
        if (row >= 0 && row < rowCount())
            moveTo(row, true, true);
    }

    PickerView *m_picker;
    int m_component;
    View *m_content;
    QList<View *> m_rows;
    // The same height that loadWheel uses when there is no delegate.
    qreal m_rowHeight = 44;
    int m_selected = 0;
    qreal m_dragStart = 0;
};

qreal PickerViewDelegate::widthForComponent(PickerView &picker, int)
{
    // The picker may have no wheels yet, so the divisor is at least 1.
    return picker.bounds().width() / qMax(1, picker.numberOfComponents());
}

PickerView::PickerView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setClipsToBounds(true);
}

void PickerView::reloadAllComponents()
{
    const int components = m_dataSource ? qMax(0, m_dataSource->numberOfComponents(*this)) : 0;
    // Wheels are added and removed at the end only, so each one's component number stays equal to
    // its index in m_wheels.
    while (m_wheels.size() > components)
        delete m_wheels.takeLast();
    while (m_wheels.size() < components)
        m_wheels.append(new PickerWheel(this, int(m_wheels.size())));
    // Runs once all the wheels exist, since the default width divides by their count, and before
    // the rows are loaded, so that they are placed at the wheel's new width.
    layoutSubviews();
    for (int component = 0; component < components; ++component)
        loadWheel(component);
    // The band lines depend on the delegate's row height, so they are drawn again.
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component >= 0 && component < m_wheels.size())
        loadWheel(component);
}

void PickerView::loadWheel(int component)
{
    const int rows = m_dataSource ? qMax(0, m_dataSource->numberOfRows(*this, component)) : 0;
    const qreal rowHeight = m_delegate ? m_delegate->rowHeightForComponent(*this, component) : 44;
    m_wheels[component]->load(rows, rowHeight, [this, component](int row, View *reusing) {
        // Without a delegate the null result makes load put in empty views, so the row count still
        // holds.
        return m_delegate ? m_delegate->viewForRow(*this, row, component, reusing) : nullptr;
    });
}

int PickerView::numberOfRows(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->rowCount() : 0;
}

int PickerView::selectedRow(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->selected() : -1;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    // An unknown component is ignored, while a row out of range is clamped by moveTo.
    if (component >= 0 && component < m_wheels.size())
        m_wheels[component]->moveTo(row, animated, false);
}

View *PickerView::viewForRow(int row, int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->rowView(row) : nullptr;
}

void PickerView::wheelSettled(PickerWheel *wheel, int row)
{
    if (m_delegate)
        m_delegate->didSelectRow(*this, row, wheel->component());
}

void PickerView::layoutSubviews()
{
    QList<qreal> widths;
    qreal total = 0;
    for (PickerWheel *wheel : m_wheels) {
        widths.append(m_delegate ? m_delegate->widthForComponent(*this, wheel->component())
                                 : bounds().width() / m_wheels.size());
        total += widths.last();
    }
    // Centres the wheels as a group: two of 100 in a width of 320 start at 60 and 160. If they are
    // wider than the picker, both sides overhang equally and are clipped.
    qreal left = (bounds().width() - total) / 2;
    for (int i = 0; i < m_wheels.size(); ++i) {
        m_wheels[i]->setFrame(QRectF(left, 0, widths[i], bounds().height()));
        left += widths[i];
    }
}

void PickerView::draw(QPainter &painter)
{
    if (m_wheels.isEmpty())
        return;
    // One band crosses all the wheels, with its height taken from component 0. It meets the
    // selected rows of the others only if their row heights are the same.
    const qreal rowHeight = m_delegate ? m_delegate->rowHeightForComponent(*this, 0) : 44;
    const qreal top = (bounds().height() - rowHeight) / 2;
    painter.setPen(QPen(Color::rgb(200, 200, 200), 0.5));
    painter.drawLine(QPointF(0, top), QPointF(bounds().width(), top));
    painter.drawLine(QPointF(0, top + rowHeight), QPointF(bounds().width(), top + rowHeight));
}

void PickerView::shrinkTextToFit(Label *label, qreal pointSize)
{
    const qreal width = label->bounds().width();
    QFont font = Font::system(pointSize);
    // Tries one point less each time while above half: from 17 it goes down to 9. If nothing fits,
    // the last size tried is used. The label needs its width and text before the call.
    for (qreal size = pointSize; size > pointSize / 2; size -= 1) {
        font = Font::system(size);
        if (QFontMetricsF(font).horizontalAdvance(label->text()) <= width)
            break;
    }
    label->setFont(font);
}
