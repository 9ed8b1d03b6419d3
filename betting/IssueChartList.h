#pragma once
#include "betting/Lottery10Model.h"
#include "ui/RowPages.h"

#include <QList>

// The past draws of one lottery for the trend chart, fifteen a page
// (PagedList): page 1 replaces the draws, a further page appends to them. A
// reply the server refuses changes nothing.
class IssueChartList : public RowPages<Lottery10Model> {
    Q_OBJECT
public:
    static constexpr int pageSize = 15;

    explicit IssueChartList(QObject *parent = nullptr);

    void setLotteryID(qint64 lotteryId) { m_lotteryID = lotteryId; }
    qint64 lotteryID() const { return m_lotteryID; }
    void requestData() { requestPage(); }

    const QList<Lottery10Model> &dataArr() const { return m_dataArr; }
    int backPage() const { return lastCount(); }  // draws in the last reply with flag 1
    // The server dropped the member's sign-in in the last reply (flag -2).
    bool signInDropped() const { return m_signInDropped; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<Lottery10Model> rows, int count) override;

private:
    qint64 m_lotteryID = 0;
    dispatch::ListFreedOffMain<Lottery10Model> m_dataArr;
    bool m_signInDropped = false;
};
