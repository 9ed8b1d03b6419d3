#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"

#include <QPointer>

class SCFreshView;

// A table screen below the custom navigation view, with an optional
// pull-down header whose pull asks the subclass for older content.
class HDRefreshTableViewController : public FatherViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // How long a refresh shows before the header ends it.
    static constexpr int refreshShowMs = 2000;

    explicit HDRefreshTableViewController(QObject *parent = nullptr);

    TableView *tableView() const { return m_tableView; }
    View *defaultFooterView();
    bool showRefreshHeader() const { return m_showRefreshHeader; }
    void setShowRefreshHeader(bool show);
    SCFreshView *heard() const;

    // The header's refresh: asks the subclass, and ends the header 2 s later.
    void doRefresh();
    virtual void tableViewDidTriggerHeaderRefresh() {}
    // Reloads the table on the main queue when `reload` is set.
    void tableViewDidFinishTriggerHeader(bool isHeader, bool reload);

    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    TableView *m_tableView = nullptr;
    View *m_defaultFooterView = nullptr;
    bool m_showRefreshHeader = false;
    QPointer<SCFreshView> m_heard;
};
