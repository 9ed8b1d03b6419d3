#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"
#include "wallet/Accountmodel.h"
#include "wallet/RecordPages.h"

class Label;
class RefreshFooter;

// The operator's receiving accounts of one offline channel, ten a page,
// opened from the recharge hub with the channel's PayType and amount
// limits. Bank kinds (1 and 7) list bank accounts and open the bank-transfer
// form; wallet kinds (2 to 6) list wallet accounts and open the
// wallet-transfer form.
class XianTableView : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit XianTableView(QObject *parent = nullptr);

    // Set by the hub before the push.
    int payType = 0;
    double max = 0;
    double min = 0;

    // Asks page `page`.
    void readDataWithUrl();

    const QList<Accountmodel> &dataArr() const { return m_accounts.records(); }
    int page() const { return m_accounts.page(); }
    // Rows of the last page received.
    int pages() const { return m_accounts.lastCount(); }

    TableView *tableView = nullptr;
    Label *tishiLab = nullptr;
    Label *titleLabel = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void didSelectRow(TableView &table, const IndexPath &indexPath) override;
    void answered();
    // Opens the report form of the kind for `account`.
    void openForm(const Accountmodel &account);

    RecordPages<Accountmodel> m_accounts;
};
