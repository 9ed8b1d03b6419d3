#pragma once
#include "Common/FatherViewController.h"
#include "agency/IncomeList.h"
#include "platform/views/TableView.h"

#include <QStringList>

class Button;
class ImageView;
class Label;
class RefreshFooter;

// An agent's income period by period, ten a page, under a year picker. Pull-ups
// page on while full pages come back; a year choice starts the list afresh.
class IncomeAnalysisVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit IncomeAnalysisVC(QObject *parent = nullptr);

    Label *yearText() const { return m_yearText; }
    Button *yearBut() const { return m_yearBut; }
    ImageView *yearIma() const { return m_yearIma; }
    TableView *tableV() const { return m_tableV; }
    Label *tishiLab() const { return m_tishiLab; }
    RefreshFooter *refreshFooter() const { return m_footer; }
    const QStringList &yearArr() const { return m_yearArr; }
    const QList<IncomeModel> &dataArr() const { return m_list.dataArr(); }
    const IncomeList &list() const { return m_list; }
    const QString &dateStr() const { return m_dateStr; }
    int page() const { return m_list.page(); }
    int gueren() const { return m_list.gueren(); }

    void changeYearWithText();
    // Asks the page in `page`. The list is the agent's whole income: the
    // server takes no year, so the year chosen only shows on the picker.
    void readDataWithStr();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    IncomeList m_list;
    Label *m_yearText = nullptr;
    Button *m_yearBut = nullptr;
    ImageView *m_yearIma = nullptr;
    TableView *m_tableV = nullptr;
    Label *m_tishiLab = nullptr;
    RefreshFooter *m_footer = nullptr;
    QStringList m_yearArr;
    QString m_dateStr;
    // Layout: the first column's width, the picker's top, the list's gap to the bottom.
    qreal m_labLine = 0;
    qreal m_topLine = 0;
    qreal m_bottomLine = 0;
};
