#pragma once
#include "Common/FatherViewController.h"
#include "betting/BetRecordList.h"
#include "platform/views/TableView.h"

class Label;
class RefreshFooter;
class RefreshHeader;

// The member's bet records of one lottery (0 for all) between two days, ten
// a page, one row each; pulled down it asks page 1 again, pulled up the next
// page. Opened without days it shows the last month.
class recordResultVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit recordResultVC(QObject *parent = nullptr);

    // Set by the opener before the screen loads.
    void setLottreyID(qint64 lotteryId) { m_records.setLottreyID(lotteryId); }
    void setStartTime(const QString &day) { m_records.setStartTime(day); }  // "yyyy-MM-dd"
    void setEndTime(const QString &day) { m_records.setEndTime(day); }

    const BetRecordList &records() const { return m_records; }
    TableView *tableView() const { return m_tableView; }
    Label *smgLabel() const { return m_smgLabel; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    BetRecordList m_records;
    TableView *m_tableView = nullptr;
    Label *m_smgLabel = nullptr;
    RefreshHeader *m_header = nullptr;
    RefreshFooter *m_footer = nullptr;
};
