#pragma once
#include "agency/IncomeModel.h"
#include "ui/RowPages.h"

#include <QList>
#include <QString>

// An agent's income, ten periods a page (PagedList): a pull-up asks the next
// page only after a full one. Replies are appended; a page lost in transport
// is asked again by the next pull-up.
class IncomeList : public RowPages<IncomeModel> {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;

    explicit IncomeList(QObject *parent = nullptr);

    // Back to page 1 with no rows, the hint saying the list is being fetched.
    void startAfresh();

    const QList<IncomeModel> &dataArr() const { return m_dataArr; }
    // Periods in the last reply; 0 after a refused one.
    int gueren() const { return lastCount(); }
    // The hint over the list; empty when hidden.
    const QString &hint() const { return m_hint; }

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<IncomeModel> rows, int count) override;

private:
    // On page 1 a failure shows in the hint; later pages fail silently.
    void failedPage();

    dispatch::ListFreedOffMain<IncomeModel> m_dataArr;
    QString m_hint = QStringLiteral("获取中...");
    // Whether the request under way was answered, and for which page it was.
    bool m_replied = false;
    int m_askedPage = 1;
};
