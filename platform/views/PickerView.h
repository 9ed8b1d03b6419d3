#pragma once
#include "platform/views/View.h"

#include <QList>

class Label;
class PickerView;
class PickerWheel;

// The rows of a picker, by column ("component").
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView &picker) { Q_UNUSED(picker); return 1; }
    virtual int numberOfRows(PickerView &picker, int component) = 0;
};

// How the rows look and what the member settles on.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // The picker's width shared out equally unless overridden.
    virtual qreal widthForComponent(PickerView &picker, int component);
    virtual qreal rowHeightForComponent(PickerView &picker, int component) { Q_UNUSED(picker); Q_UNUSED(component); return 44; }
    // The view of a row; `reusing` is a view the picker hands back from an
    // earlier load (or nullptr). The picker owns what is returned.
    virtual View *viewForRow(PickerView &picker, int row, int component, View *reusing) = 0;
    // The wheel came to rest on `row` after the member moved it.
    virtual void didSelectRow(PickerView &picker, int row, int component)
    {
        Q_UNUSED(picker); Q_UNUSED(row); Q_UNUSED(component);
    }
};

// Wheels of rows side by side, one per component. The member drags a wheel
// (or taps a row) and it settles with a row in the band across the middle:
// the selected row. Rows are made at each load; the views of the load
// before are handed back to viewForRow for reuse.
class PickerView : public View {
    Q_OBJECT
public:
    explicit PickerView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Neither is owned; set both, then reloadAllComponents.
    void setDataSource(PickerViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(PickerViewDelegate *delegate) { m_delegate = delegate; }

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRows(int component) const;
    // -1 for a component without rows.
    int selectedRow(int component) const;
    // Moves the wheel; the delegate is not told.
    void selectRow(int row, int component, bool animated);
    // The view shown for a row, or nullptr.
    View *viewForRow(int row, int component) const;

    // Sets `label` to the system font of `pointSize`, made smaller (down to
    // half) until its text fits the label's width.
    static void shrinkTextToFit(Label *label, qreal pointSize);

protected:
    void layoutSubviews() override;
    void draw(QPainter &painter) override;

private:
    friend class PickerWheel;
    void wheelSettled(PickerWheel *wheel, int row);
    void loadWheel(int component);

    PickerViewDataSource *m_dataSource = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    QList<PickerWheel *> m_wheels;
};
