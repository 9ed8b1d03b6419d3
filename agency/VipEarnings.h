#pragma once
#include "Common/FatherViewController.h"
#include "agency/VipEarningsList.h"
#include "platform/views/TableView.h"

class Button;
class Label;
class RefreshFooter;

// My earnings from VIP sharing: the members it brought in, page by page on
// pulls up, each with whether they meet the VIP condition, the earning
// and their level; a link opens the VIP share rules.
class VipEarnings : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit VipEarnings(QObject *parent = nullptr);

    // The list's look: no scroll indicator, no separators, rows 26 high, no empty rows.
    void setWithTable(TableView *table);
    // Asks for page `page`.
    void readDatawithurl();
    // The link: pushes the VIP share rules.
    void shareButa();

    const QList<VipEmode> &dataArr() const { return m_earnings.records(); }
    int page() const { return m_earnings.page(); }
    int gueren() const { return m_earnings.lastCount(); }
    // A page is on its way.
    bool isLoading() const { return m_earnings.isLoading(); }

    TableView *downTable = nullptr;
    Label *tishiLab = nullptr;
    Button *shareBut = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void buildLayout();
    void answered();

    VipEarningsList m_earnings;
};
