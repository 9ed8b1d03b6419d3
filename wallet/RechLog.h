#pragma once
#include "wallet/ChongzhiModel.h"
#include "wallet/RecordListVC.h"
#include "wallet/RecordPages.h"

// The member's online recharges, ten a page, appended page by page. Opened
// from the recharge result screen (isChatRechargeTV set), its back button
// returns to the navigation root.
class RechLog : public RecordListVC {
    Q_OBJECT
public:
    explicit RechLog(QObject *parent = nullptr);

    bool isChatRechargeTV = false;

    TableView *logTableV() const { return recordTable(); }
    const QList<ChongzhiModel> &dataArr() const { return m_records.records(); }
    int pages() const { return m_records.page(); }
    int queren() const { return m_records.lastCount(); }

    // The colour of the rows' separators.
    static const QColor separatorColour;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;
    PagedList &pagedList() override { return m_records; }
    void answered() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    RecordPages<ChongzhiModel> m_records;
};
