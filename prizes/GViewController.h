#pragma once
#include "platform/core/Dispatch.h"
#include "prizes/LotteryModel.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"

#include <QList>
#include <QString>

class Button;
class ImageView;
class Label;

// The winners sheet, presented when a claimed red packet opens: what the
// member won ("%@ 元宝") over the gifts won lately by all members. The top
// picture, close button, member picture and title show once the presenter
// reveals them.
class GViewController : public ViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit GViewController(QObject *parent = nullptr);

    // The amount won; set before the sheet loads.
    QString moneyStr;
    dispatch::ListFreedOffMain<LotteryModel> dataArr;

    // The winners; once, at load.
    void getList();
    void guanbiAction();

    TableView *table = nullptr;
    ImageView *topImg = nullptr;
    Button *guanbi = nullptr;
    ImageView *photoImg = nullptr;
    Label *lab = nullptr;
    Label *nameLab = nullptr;
    Label *moneyLab = nullptr;
    Label *tishiLab = nullptr;

protected:
    void viewDidLoad() override;

private:
    View *buildHeader();
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
};
