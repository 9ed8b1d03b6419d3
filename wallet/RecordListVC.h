#pragma once
#include "Common/FatherViewController.h"
#include "platform/views/TableView.h"

class Label;
class PagedList;
class RefreshFooter;

// What the member's record lists share: a back button and a title image, a
// table of records without separators whose rows show no selection, an empty
// text, and a pull-up footer that asks the next page after a full one.
class RecordListVC : public FatherViewController, protected TableViewDataSource, protected TableViewDelegate {
    Q_OBJECT
public:
    TableView *recordTable() const { return m_table; }
    Label *wushujuLab = nullptr;
    RefreshFooter *refreshFooter = nullptr;

protected:
    RecordListVC(const QString &titleImage, QObject *parent);

    void viewDidLoad() override;
    void leftMenuBtnClick() override;
    // The table's frame and the title's, and where the empty text stands.
    virtual QRectF tableFrame() const;
    // The list's pages.
    virtual PagedList &pagedList() = 0;
    // The reply or failure has been applied to the list.
    virtual void answered() = 0;
    // The answer of a list that reads the reply's "pages": the footer stops;
    // an accepted reply with "pages" "0" shows `emptyText`, any other
    // accepted reply hides it and shows the rows.
    void showPagesAnswer(bool accepted, const QString &pagesText, const QString &emptyText);

private:
    const QString m_titleImage;
    TableView *m_table = nullptr;
};
