#pragma once
#include "ui/RowPages.h"
#include "betting/ResultModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The member's bet records of one lottery (0 for all) between two days, ten
// a page (PagedList): page 1 replaces the records, a further page appends
// to them.
class BetRecordList : public RowPages<ResultModel> {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;

    explicit BetRecordList(QObject *parent = nullptr);

    void setLottreyID(qint64 lotteryId) { m_lottreyID = lotteryId; }
    void setStartTime(const QString &day) { m_startTime = day; }  // "yyyy-MM-dd"
    void setEndTime(const QString &day) { m_endTime = day; }
    qint64 lottreyID() const { return m_lottreyID; }
    const QString &startTime() const { return m_startTime; }
    const QString &endTime() const { return m_endTime; }

    // The first query: without a first day, the month up to today (GMT+8).
    void open();
    void readDataWithUrl() { requestPage(); }

    int panduan() const { return lastCount(); }  // records in the last reply with flag 1
    const QList<ResultModel> &dataArr() const { return m_dataArr; }
    // The status text over the list; empty when hidden.
    const QString &statusText() const { return m_statusText; }

    // The date `month` calendar months later (earlier when negative), clamped
    // to the end of a shorter month.
    static QDateTime getPriousorLaterDateFromDate(const QDateTime &date, int month);

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<ResultModel> rows, int count) override;

private:
    qint64 m_lottreyID = 0;
    QString m_startTime;
    QString m_endTime;
    dispatch::ListFreedOffMain<ResultModel> m_dataArr;
    QString m_statusText;
};
