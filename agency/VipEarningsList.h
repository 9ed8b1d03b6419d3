#pragma once
#include "agency/VipEmode.h"
#include "ui/RowPages.h"

#include <QList>

// The members that the signed-in member's VIP sharing brought in, with the
// earning from each, ten a page, appended page after page. A refused page
// counts as an empty one: the list asks no further page after it.
class VipEarningsList : public RowPages<VipEmode> {
    Q_OBJECT
public:
    // What the last request came to.
    enum class Answer { Rows, Refused, Lost };
    static constexpr int pageSize = 10;

    explicit VipEarningsList(QObject *parent = nullptr);

    const QList<VipEmode> &records() const { return m_records; }
    Answer answer() const { return m_answer; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<VipEmode> rows, int count) override;

private:
    dispatch::ListFreedOffMain<VipEmode> m_records;
    Answer m_answer = Answer::Rows;
};
