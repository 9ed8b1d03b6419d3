#pragma once
#include "wallet/RechargeRecordModel.h"
#include "wallet/RecordListVC.h"
#include "wallet/RecordPages.h"

#include <QPointer>

class LoadVeil;
class RefreshHeader;

// The offline transfers the member reported, ten a page, with the loading
// overlay while a page is asked and a pull-down that starts again from
// page 1. Bank transfers show in the bank cell, wallet transfers in the
// wallet cell.
class RechargeRecordVC : public RecordListVC {
    Q_OBJECT
public:
    explicit RechargeRecordVC(QObject *parent = nullptr);

    const QList<RechargeRecordModel> &dataArray() const { return m_records.records(); }
    int page() const { return m_records.page(); }
    int backPage() const { return m_records.lastCount(); }
    LoadVeil *loadVeil() const { return m_veil; }

    RefreshHeader *refreshHeader = nullptr;

protected:
    void viewDidLoad() override;
    QRectF tableFrame() const override;
    PagedList &pagedList() override { return m_records; }
    void answered() override;

private:
    int numberOfRows(TableView &table, int section) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    RecordPages<RechargeRecordModel> m_records;
    // One overlay while pages are asked, whichever request answers last.
    QPointer<LoadVeil> m_veil;
};
