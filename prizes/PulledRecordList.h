#pragma once
#include "prizes/ChouModel.h"
#include "ui/RowPages.h"

#include <QList>

// The member's own past wins, a page at a time. The page size is the
// server's, so every pull-up asks the next page; an empty page leaves the
// counter on it, a failed one steps back. A page with rows replaces the
// list when it is page 1 and is appended otherwise.
class PulledRecordList : public RowPages<ChouModel> {
    Q_OBJECT
public:
    // What the last answer said; Nothing while a request is out or after a
    // transport failure.
    enum class Answer { Nothing, Rows, NoRows, Refused };

    explicit PulledRecordList(QObject *parent = nullptr);

    const QList<ChouModel> &records() const { return m_records; }
    Answer answer() const { return m_answer; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<ChouModel> rows, int count) override;

private:
    dispatch::ListFreedOffMain<ChouModel> m_records;
    Answer m_answer = Answer::Nothing;
};
