#pragma once
#include "account/AccountModel.h"
#include "wallet/RecordListVC.h"
#include "wallet/RecordPages.h"

#include <QStringList>

class AccountTableViewCell;
class RefreshHeader;

// The member's account changes, ten a page in the server's order: pulled
// down, page 1 again; pulled up after a full page, the next one appended.
class AccountViewController : public RecordListVC {
    Q_OBJECT
public:
    explicit AccountViewController(QObject *parent = nullptr);

    TableView *tableView() const { return recordTable(); }
    // The hint over the list: "暂无账变数据", "获取失败".
    Label *tishiLab() const { return wushujuLab; }
    RefreshHeader *refreshHeader = nullptr;
    const QList<AccountModel> &dataArr() const { return m_records.records(); }
    int page() const { return m_records.page(); }
    // Records of the last reply; 0 while a request is out.
    int backPage() const { return m_records.isLoading() ? 0 : m_records.lastCount(); }
    // The kind names: the name of kind n is entry n - 1.
    const QStringList &typeArr() const { return m_typeArr; }

    void readDataWithUrl() { m_records.requestPage(); }
    // The row's texts and colours for `model`.
    void fillCell(AccountTableViewCell &cell, const AccountModel &model) const;

protected:
    void viewDidLoad() override;
    PagedList &pagedList() override { return m_records; }
    void answered() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    RecordPages<AccountModel> m_records;
    QStringList m_typeArr;
};
