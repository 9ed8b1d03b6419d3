#pragma once
#include "betting/ResultModel.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// The member's bet records of one lottery (0 for all) between two days, ten
// a page: page 1 replaces the records, a further page appends to them. A
// further page is asked only after a full page; a failed one is asked again
// by the next pull-up. Replies are dropped when the list goes.
class BetRecordList : public QObject {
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
    // Pull-down: page 1 again; a request under way is dropped.
    void refresh();
    // Pull-up: asks the next page after a full one and returns true; false when
    // the last page was short (no more records). While a request is under way
    // it asks nothing and returns true.
    bool loadMore();
    // Asks the server for page `page`.
    void readDataWithUrl();

    int page() const { return m_page; }
    int panduan() const { return m_panduan; }  // records in the last reply with flag 1
    const QList<ResultModel> &dataArr() const { return m_dataArr; }
    // The status text over the list; empty when hidden.
    const QString &statusText() const { return m_statusText; }
    bool isLoading() const { return !m_request.isNull(); }

    // The date `month` calendar months later (earlier when negative), clamped
    // to the end of a shorter month.
    static QDateTime getPriousorLaterDateFromDate(const QDateTime &date, int month);

signals:
    // A reply or a transport failure has been applied.
    void answered();

private:
    void apply(const QJsonValue &reply);
    void fail();
    void stepBackFromFailedPage();

    qint64 m_lottreyID = 0;
    QString m_startTime;
    QString m_endTime;
    int m_page = 1;
    int m_panduan = 0;
    QList<ResultModel> m_dataArr;
    QString m_statusText;
    QPointer<QObject> m_request;  // the context of the request under way
};
