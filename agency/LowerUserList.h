#pragma once
#include "agency/LowerDeleModel.h"
#include "ui/RowPages.h"

#include <QList>
#include <QString>

// The users an agent brought in during one year and one month ("0" all
// months), ten a page (PagedList); the screen asks the next page on every
// pull-up: pages past the last come back empty and change nothing. Page 1
// with rows replaces the list.
class LowerUserList : public RowPages<LowerDeleModel> {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;

    explicit LowerUserList(QObject *parent = nullptr);

    void setYear(const QString &year) { m_year = year; }
    void setMonth(const QString &month) { m_month = month; }
    const QString &year() const { return m_year; }
    const QString &month() const { return m_month; }

    using PagedList::setPage;
    // Back to page 1 with no rows, the hint saying the list is being fetched.
    void startAfresh();

    const QList<LowerDeleModel> &dataArr() const { return m_dataArr; }
    // The hint over the list; empty when hidden.
    const QString &hint() const { return m_hint; }
    // An empty first page shows the empty-list picture.
    bool emptyPicture() const { return m_emptyPicture; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<LowerDeleModel> rows, int count) override;

private:
    QString m_year;
    QString m_month;
    dispatch::ListFreedOffMain<LowerDeleModel> m_dataArr;
    QString m_hint = QStringLiteral("获取中...");
    bool m_emptyPicture = false;
};
