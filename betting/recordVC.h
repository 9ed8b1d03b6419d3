#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/DatePicker.h"
#include "platform/views/TableView.h"

#include <QPointer>
#include <QStringList>

class Button;
class ImageView;
class TextField;

// The bet-record query form: the game, the record kind and the first and
// last day; its confirm button opens the bet records of that game and
// those days. One drop-down list or date panel is open at a time, over a
// cover that closes it when tapped.
class recordVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit recordVC(QObject *parent = nullptr);

    // The game shown at opening: 0 all, 1 or 3; set before the screen loads.
    void setLotteryID(qint64 lotteryId) { m_lotteryID = lotteryId; }

    TextField *gameTypeField() const { return m_fields[0]; }
    TextField *recordField() const { return m_fields[1]; }
    TextField *startTimeField() const { return m_fields[2]; }
    TextField *endTimeField() const { return m_fields[3]; }
    Button *confirmBtn() const { return m_confirmBtn; }
    // The choice button of a tag: 0 game, 1 record kind, 2 first day, 3 last day.
    Button *choiceButton(int tag) const { return m_choiceButtons.value(tag); }
    // The arrows beside the fields, by the same tags.
    ImageView *arrow(int tag) const { return m_arrows.value(tag); }
    ImageView *gameImV() const { return arrow(0); }
    ImageView *recordImV() const { return arrow(1); }
    ImageView *startTimeImV() const { return arrow(2); }
    ImageView *endImV() const { return arrow(3); }
    // The cover of the open drop-down or date panel, if any.
    View *bgView() const { return m_bgView; }
    DatePicker *datePicker() const { return m_datePicker; }

    static const QStringList &gameArr();
    static const QStringList &recordArr();
    // The lottery of a game text: "北京28" 1, "加拿大28" 3, anything else 0.
    static qint64 lotteryOfGame(const QString &game);

    // How the day fields are written and read.
    static const QString formatter;

    void btnClick(Button *button);
    void viewRemove();
    // The cover's tap.
    void singleGestClick() { viewRemove(); }
    void confirmBtnClick(Button *button);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    View *createType(Button *button, qreal height);
    View *createTime(Button *button);
    // The full-screen clear cover that a panel opens on.
    View *makeCover();
    void dateChanged(DatePicker *picker);
    static void textFieldLeftInterVal(TextField *field);
    const QStringList &listOfTable(const TableView &table) const;
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;

    qint64 m_lotteryID = 0;
    QList<TextField *> m_fields;
    QList<Button *> m_choiceButtons;
    QList<ImageView *> m_arrows;
    Button *m_confirmBtn = nullptr;
    QPointer<View> m_bgView;
    QPointer<DatePicker> m_datePicker;
};
