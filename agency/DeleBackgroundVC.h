#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"

#include <QColor>
#include <QList>
#include <QStringList>

class Button;
class Label;
class Mytable;

// The agent back office: a card with the agent's member counts (total and
// added today) over three row buttons that open the income analysis, the
// subordinate users and the agent agreement.
class DeleBackgroundVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit DeleBackgroundVC(QObject *parent = nullptr);

    // The count card; both counts start as "获取中...".
    void setGrowthHead();
    // Asks for the counts and fills them.
    void getSubordinateNumb();
    // Pushes the screen of the tapped row button's tag.
    void backbuttonWith(Button *button);

    Mytable *tableV = nullptr;
    Label *sumLab = nullptr;
    Label *perLab = nullptr;
    QStringList imagArr;
    QStringList labArr;
    QList<QColor> labCArr;
    QStringList backCArr;
    QStringList selectBackCArr;

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void buildRows();
};
