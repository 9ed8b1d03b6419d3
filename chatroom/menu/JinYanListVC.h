#pragma once
#include "Common/FatherViewController.h"
#include "chatroom/JinYanList.h"
#include "platform/views/TableView.h"

class AFHttpRequestManager;
class Button;
class Label;
class RefreshFooter;
class RefreshHeader;

// The room owner's list of muted members, ten a page: pulled down it asks
// page 1 again, pulled up the next page. Each row's release button lifts
// that member's mute, and the row slides out to the left.
class JinYanListVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit JinYanListVC(QObject *parent = nullptr);

    const JinYanList &list() const { return m_list; }
    const QList<JinYanModel> &dataArr() const { return m_list.dataArr(); }
    TableView *listTableView = nullptr;
    Label *noDataLab = nullptr;
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }

    void requestJinYanListData();
    void jieChuBtnClick(Button *button);
    // The table cell that holds `subview`, or nullptr.
    static TableViewCell *findMyCellwithSubView(View *subview);
    // Lifts the member's mute; its row goes once the server agreed.
    void requestJieChuJinYanData(const JinYanModel &model);

protected:
    void viewDidLoad() override;
    void leftMenuBtnClick() override;

private:
    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;
    void answered();

    JinYanList m_list;
    AFHttpRequestManager *httpManger;
    RefreshHeader *m_header = nullptr;
    RefreshFooter *m_footer = nullptr;
};
