#pragma once
#include "Common/FatherViewController.h"
#include "betting/IssueChartList.h"
#include "platform/views/TableView.h"

class RefreshFooter;
class RefreshHeader;

// The trend chart: the past draws of one lottery, fifteen a page, a row
// each with its issue, its sum and the classes it won marked in their
// columns. Pulled down it asks page 1 again, pulled up the next page.
class ZouShiTuVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit ZouShiTuVC(QObject *parent = nullptr);

    // Set by the opener before the screen loads.
    void setLotteryID(qint64 lotteryId) { m_chart.setLotteryID(lotteryId); }
    qint64 lotteryID() const { return m_chart.lotteryID(); }
    const IssueChartList &chart() const { return m_chart; }
    const QStringList &titleArr() const;
    TableView *tableView() const { return m_tableView; }
    View *touView() const { return m_touView; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }

    // The frame of column `column` (0 to 9) in the header bar and in a row.
    static QRectF columnFrame(int column);
    static constexpr int firstButtonTag = 1000;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    void addTouView();
    void requestData();
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    IssueChartList m_chart;
    View *m_touView = nullptr;
    TableView *m_tableView = nullptr;
    RefreshHeader *m_header = nullptr;
    RefreshFooter *m_footer = nullptr;
};
