#pragma once
#include "Common/FatherViewController.h"
#include "agency/VipEmode.h"
#include "platform/views/TableView.h"

#include <QList>

class Label;

// The VIP share rules: the condition that a brought-in member must meet,
// and the VIP tier table.
class VipshareVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit VipshareVC(QObject *parent = nullptr);

    void readDatawithurl();
    void readNumbWithUrl();

    const QList<VipEmode> &dataArr() const { return m_dataArr; }

    TableView *table = nullptr;
    Label *tishiLab = nullptr;
    Label *touqiLab = nullptr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void buildLayout();

    QList<VipEmode> m_dataArr;
};
