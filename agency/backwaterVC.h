/*
 * Keeps three rebate levels in one fixed array and hands out their views, records and refresh
 * controls through small accessors. Levels are counted from 1, and the accessors with names of
 * their own simply forward to those that take a level. chujiB, zhongjiB and gaojiB all end in
 * selectTab, so a tab change has one path whichever level is asked for. One object serves the
 * lists as data source and delegate, so a row callback has to work out its level from the table it
 * is handed.
 */
#pragma once
#include "Common/FatherViewController.h"
#include "agency/RebateRecordList.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/TableView.h"

#include <QJsonArray>
#include <QPointer>
#include <array>

class Button;
class Label;
class RefreshFooter;
class RefreshHeader;

// The member's own rebates: one tab per rebate level the server enables,
// and under the selected tab that level's daily records, ten a page, paged
// by pulls. A link under the tabs opens the rebate rules; the right button
// opens customer service and turns red while a service message waits.
class backwaterVC : public FatherViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    explicit backwaterVC(QObject *parent = nullptr);
    ~backwaterVC() override;

    View *barTitle() const { return m_barTitle; }
    Button *chujiBut() const { return tabOf(1); }
    Button *zhongjiBut() const { return tabOf(2); }
    Button *gaojiBut() const { return tabOf(3); }
    TableView *tableViewPri() const { return listOf(1); }
    TableView *tableViewAdv() const { return listOf(2); }
    // The list without a suffix is level 3, not the one being shown; for that, use
    // listOf(selectedLevel()).
    TableView *tableView() const { return listOf(3); }
    Label *wushujuLab2() const { return emptyLabelOf(1); }
    Label *wushijuLab3() const { return emptyLabelOf(2); }
    Label *wushujuLab() const { return emptyLabelOf(3); }
    Button *huishuiButton() const { return m_huishuiButton; }
    ProgressHud *hud() const { return m_hud; }

    // Level 1, 2 or 3.
    Button *tabOf(int level) const { return m_levels[level - 1].tab; }
    // The array counts from 0, so level 3 reads m_levels[2]. The range is not checked here or in
    // the accessors beside it: callers must pass 1 to 3.
    TableView *listOf(int level) const { return m_levels[level - 1].list; }
    Label *emptyLabelOf(int level) const { return m_levels[level - 1].emptyLabel; }
    // Dereferences the pointer, where its neighbours return theirs as it is, so the level's
    // records must exist before this is called.
    const RebateRecordList &recordsOf(int level) const { return *m_levels[level - 1].records; }
    RefreshHeader *headerOf(int level) const { return m_levels[level - 1].header; }
    RefreshFooter *footerOf(int level) const { return m_levels[level - 1].footer; }
    // The tab's horizontal offset from the centre of the bar.
    qreal tabPosition(int level) const { return m_levels[level - 1].position; }
    int selectedLevel() const { return m_selected; }

    const QJsonArray &stateArr() const { return m_stateArr; }
    int pulsNum() const { return m_pulsNum; }

    void chujiB() { selectTab(1); }
    void zhongjiB() { selectTab(2); }
    void gaojiB() { selectTab(3); }
    void backwaterRule();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftMenuBtnClick() override;
    void rightMenuBtnClick() override;

private:
    // The pointers start null, so an accessor used before its level is filled in returns null.
    struct Level {
        Button *tab = nullptr;
        TableView *list = nullptr;
        Label *emptyLabel = nullptr;
        RebateRecordList *records = nullptr;
        RefreshHeader *header = nullptr;
        RefreshFooter *footer = nullptr;
        qreal position = 0;
    };

    void buildLevel(int level, qreal listTop);
    void readLevelStates();
    void levelStatesAnswered(const QJsonArray &states);
    void placeTab(int level, qreal position);
    void selectTab(int level);
    void showEmptyLabel(int level);
    void pullUp(int level);
    void recordsAnswered(int level);
    void initHub();
    void showKeFuIcon(bool waiting);
    int levelOfList(const TableView &table) const;

    int numberOfRows(TableView &table, int section) override;
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override;

    std::array<Level, 3> m_levels;
    View *m_barTitle = nullptr;
    Button *m_huishuiButton = nullptr;
    // Turns null by itself when the hud is destroyed elsewhere, so hud() must be tested at each
    // use.
    QPointer<ProgressHud> m_hud;
    QJsonArray m_stateArr;
    int m_pulsNum = 0;
    // Starts at a valid level, so selectedLevel() can index m_levels before any tab has been
    // chosen.
    int m_selected = 1;
};
