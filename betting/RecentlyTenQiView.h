#pragma once
#include "betting/Lottery10Model.h"
#include "platform/views/TableView.h"

#include <QList>
#include <functional>
#include <memory>

class AFHttpRequestManager;
class Label;
class ScrollView;

// The room's drop-down of the last ten draws of its lottery. It loads them
// once, when made, and hands the latest to `lastqi`. It slides open at its
// first layout with isShow set; cancelMe slides it shut and removes it.
class RecentlyTenQiView : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    // The request belongs to `requestOwner` (the room; the panel itself when
    // none): a reply that comes after the panel has gone still reaches `lastqi`.
    RecentlyTenQiView(const QRectF &frame, qint64 lotteryID, QObject *requestOwner = nullptr);

    using LastQi = std::function<void(const Lottery10Model &latest)>;
    void setLastqi(LastQi lastqi) { *m_lastqi = std::move(lastqi); }
    void setIsShow(bool isShow) { m_isShow = isShow; }
    bool isShow() const { return m_isShow; }
    qint64 lotteryID() const { return m_lotteryID; }

    void readDataWithUrl();
    void cancelMe();

    const QList<Lottery10Model> &dataArr() const { return m_dataArr; }
    TableView *myTableView() const { return m_myTableView; }
    Label *lab() const { return m_lab; }
    // The open panel's top: 179 on the tall screen, else 155.
    static qreal openTop();
    static constexpr qreal openHeight = 322;

protected:
    void layoutSubviews() override;

private:
    // One row of 30 points per draw.
    int numberOfRows(TableView &table, int section) override;
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    qint64 m_lotteryID;
    bool m_isShow = false;
    std::shared_ptr<LastQi> m_lastqi = std::make_shared<LastQi>();
    QObject *m_requestOwner;
    AFHttpRequestManager *httpManger;
    QList<Lottery10Model> m_dataArr;
    ScrollView *backScrollView;
    TableView *m_myTableView;
    Label *m_lab = nullptr;
};
