#pragma once
#include "agency/FanshuiModel.h"
#include "ui/RowPages.h"

#include <QList>

// The member's daily rebate records of one level (asked with ctype = the
// level), ten a page (PagedList). Page 1 replaces the records; a reply with
// "pages" "0" leaves none. A refused page leaves the records as they were
// and ends the paging until the next pull-down.
class RebateRecordList : public RowPages<FanshuiModel> {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;
    // Before the first answer, after one with records, after one reporting none.
    enum class RecordsState { Unknown, Records, NoRecords };

    explicit RebateRecordList(int level, QObject *parent = nullptr);

    int level() const { return m_level; }
    const QList<FanshuiModel> &records() const { return m_records; }
    RecordsState recordsState() const { return m_state; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<FanshuiModel> rows, int count) override;

private:
    const int m_level;
    dispatch::ListFreedOffMain<FanshuiModel> m_records;
    RecordsState m_state = RecordsState::Unknown;
};
