#pragma once
#include "platform/views/PickerView.h"
#include "platform/views/View.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class Button;
class TapGesture;

// The app's one-column choice pop-up: one shared instance that dims the
// window, slides up a panel with a wheel of strings and hands the chosen
// string to a block on "确定". A tap on the dimmed area closes it without
// a choice.
class ZPickView : public View, private PickerViewDataSource, private PickerViewDelegate {
    Q_OBJECT
public:
    using SelectBlock = std::function<void(const QString &)>;

    static ZPickView *sharedZPick();

    QStringList pickdataArr() const { return m_pickdataArr; }
    // The rows of the next showing.
    void setPickdataArr(const QStringList &rows) { m_pickdataArr = rows; }
    SelectBlock selectbl() const { return m_selectbl; }

    // Shows the picker over the window; the text fields directly inside
    // `view` (if given) give up the keyboard first. Ignored while the
    // picker is up. `doneTitle` names the button that chooses.
    void showZPickWith(View *view, SelectBlock select, const QString &doneTitle = QStringLiteral("确定"));
    // Hands the row settled on (the first unless the member moved the
    // wheel) to the block, then closes. With no rows the block gets no text.
    void wanchengAction();
    // Closes without a choice.
    void quxiao();

    bool isShown() const { return m_view1 != nullptr; }
    View *view1() const { return m_view1; }
    PickerView *pickview() const { return m_pickview; }
    int rowint() const { return m_rowint; }
    bool pick() const { return m_pick; }

private:
    ZPickView();
    void close();

    int numberOfRows(PickerView &picker, int component) override;
    qreal widthForComponent(PickerView &picker, int component) override;
    qreal rowHeightForComponent(PickerView &picker, int component) override;
    View *viewForRow(PickerView &picker, int row, int component, View *reusing) override;
    void didSelectRow(PickerView &picker, int row, int component) override;

    QStringList m_pickdataArr;
    SelectBlock m_selectbl;
    QPointer<View> m_view1;
    QPointer<PickerView> m_pickview;
    QPointer<TapGesture> m_tap;
    int m_rowint = 0;
    bool m_pick = false;
    bool m_closing = false;
};
