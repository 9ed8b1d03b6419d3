#pragma once
#include "prizes/PulledRecordList.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

#include <QPointer>

class Label;
class RefreshFooter;
class RefreshHeader;

// The member's draw record ("抽奖记录"): the own past wins, page by page,
// with pull-down and pull-up.
class ChoujiangViewController : public ViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit ChoujiangViewController(QObject *parent = nullptr);

    // Page `page` of the record.
    void readDataWithUrl();
    void popView();

    const QList<ChouModel> &dataArr() const { return m_records.records(); }
    int page() const { return m_records.page(); }

    QPointer<TableView> tableV;
    QPointer<Label> tishiLab;
    // Where the list starts below the bar.
    qreal topLine = 0;
    RefreshHeader *refreshHeader = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    void viewDidLoad() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    PulledRecordList m_records;
};
