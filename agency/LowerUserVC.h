#pragma once
#include "Common/FatherViewController.h"
#include "agency/LowerUserList.h"
#include "platform/views/TableView.h"

#include <QStringList>

class Button;
class ImageView;
class Label;
class RefreshFooter;

// The users an agent brought in, for one year and one month or the whole
// year, ten a page: each one's name, nickname and loss. It opens on the
// current year (GMT+8) and all months; a year or month choice starts the
// list afresh, and every pull-up asks the next page.
class LowerUserVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit LowerUserVC(QObject *parent = nullptr);

    Label *yearText() const { return m_yearText; }
    Label *monthText() const { return m_monthText; }
    Button *yearBut() const { return m_yearBut; }
    Button *monthBut() const { return m_monthBut; }
    ImageView *yearImag() const { return m_yearImag; }
    ImageView *monthImag() const { return m_monthImag; }
    TableView *tableXia() const { return m_tableXia; }
    Label *tishiLab() const { return m_tishiLab; }
    ImageView *tishiImag() const { return m_tishiImag; }
    RefreshFooter *refreshFooter() const { return m_footer; }
    const QStringList &yearArr() const { return m_yearArr; }
    const QStringList &monthArr() const { return m_monthArr; }
    const QList<LowerDeleModel> &dataArr() const { return m_list.dataArr(); }
    const LowerUserList &list() const { return m_list; }
    const QString &year() const { return m_list.year(); }
    const QString &month() const { return m_list.month(); }
    const QString &dateStr() const { return m_dateStr; }
    int page() const { return m_list.page(); }

    void changeYearWithText();
    void changeMonthWithText();
    void readDataWithUrl();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void freshLoad();
    void answered();

    LowerUserList m_list;
    Label *m_yearText = nullptr;
    Label *m_monthText = nullptr;
    Button *m_yearBut = nullptr;
    Button *m_monthBut = nullptr;
    ImageView *m_yearImag = nullptr;
    ImageView *m_monthImag = nullptr;
    TableView *m_tableXia = nullptr;
    Label *m_tishiLab = nullptr;
    ImageView *m_tishiImag = nullptr;
    RefreshFooter *m_footer = nullptr;
    QStringList m_yearArr;
    QStringList m_monthArr;
    QString m_dateStr;
    // Layout: the user column's width, the arrows' place in their filters, the filters' top.
    qreal m_widthline = 0;
    qreal m_imageline = 0;
    qreal m_topLine = 0;
};
