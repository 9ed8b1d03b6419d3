#pragma once
#include "wallet/RecordListVC.h"
#include "wallet/RecordPages.h"
#include "wallet/TixianModel.h"

// The member's withdrawals, ten a page, appended page by page. No screen of
// the app opens it yet (the wallet home's withdrawal-record action does nothing).
class TixianLogVC : public RecordListVC {
    Q_OBJECT
public:
    explicit TixianLogVC(QObject *parent = nullptr);

    TableView *logTable() const { return recordTable(); }
    const QList<TixianModel> &dataArr() const { return m_records.records(); }
    int pages() const { return m_records.page(); }
    int gueren() const { return m_records.lastCount(); }

protected:
    void viewDidLoad() override;
    PagedList &pagedList() override { return m_records; }
    void answered() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    RecordPages<TixianModel> m_records;
};
