/*
 * Shows rebate records by level, with a tab, a table, a record list and an empty label for each of
 * three levels, kept in m_levels at index level - 1. viewDidLoad builds all three with their tabs
 * hidden and asks which levels are enabled. The answer reveals and names those tabs and starts
 * loading their records, and each record answer returns through recordsAnswered. All three tables
 * share this object as data source, and m_selected decides which table and empty label may be
 * visible.
 */
#include "agency/backwaterVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "agency/BackWaterRule.h"
#include "agency/RebateLevels.h"
#include "agency/backWaterCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"

#include <QJsonObject>

namespace {

const QString serviceMessageNotification = QStringLiteral("haveMessageNotification");
constexpr qreal rebateBarHeight = 48;
constexpr qreal rebateTabWidth = 90;
constexpr qreal rebateTabHeight = 32;
constexpr qreal rebateLinkHeight = 26;
constexpr qreal rebateHeadingHeight = 30;
const char *const rebateHeadings[] = {"日期", "状态", "回水比例", "回水金额"};

QColor selectedTitleColor() { return Color::rgb(59, 133, 255); }
QColor otherTitleColor() { return Color::rgb(51, 51, 51); }

// The background of each tab (1 to 3) while `selected` is the selected level.
QString tabBackground(int tab, int selected)
{
    if (tab == selected)
        return tab == 1 ? QStringLiteral("img_chujifanghuishui_an") : QStringLiteral("img_zhonggaojihuishui_an");
    // With tab 2 selected, tabs 1 and 3 both get img_chujifanghuishui. With tab 1 selected, tabs 2
    // and 3 get img_zhonggaojihuishui, and with tab 3 selected tab 1 gets the first image and tab
    // 2 the second.
    if (tab == 1 || (tab == 3 && selected == 2))
        return QStringLiteral("img_chujifanghuishui");
    return QStringLiteral("img_zhonggaojihuishui");
}

}  // namespace

backwaterVC::backwaterVC(QObject *parent) : FatherViewController(parent) {}

// The observer's callback captures this object, so it must not outlive it, even if the screen is
// freed without having disappeared first.
backwaterVC::~backwaterVC() { NotificationCenter::defaultCenter().removeObserver(this); }

void backwaterVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("wodehuishui-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavRightMenuBtn(QStringLiteral("nav_kefu"));

    const qreal top = navigationViewHeight();
    m_barTitle = new View(QRectF(0, top, Screen::width(), rebateBarHeight));
    m_barTitle->setBackgroundColor(Color::white());
    // Stays hidden until the level states arrive, since its tabs have neither titles nor a final
    // place before that.
    m_barTitle->setHidden(true);
    view()->addSubview(m_barTitle);

    m_huishuiButton = new Button(QRectF(Screen::width() - 150, top + rebateBarHeight, 140, rebateLinkHeight));
    TextAttributes link;
    link.underline = true;
    link.foregroundColor = Color::rgb(59, 133, 255);
    link.font = Font::system(12);
    m_huishuiButton->setAttributedTitle(AttributedString(QStringLiteral("回水规则是什么？"), link));
    m_huishuiButton->setAction([this] { backwaterRule(); });
    view()->addSubview(m_huishuiButton);

    // The bar (48), the link (26) and the headings (30) are stacked, so the lists start 104 below
    // the navigation view.
    const qreal headingTop = top + rebateBarHeight + rebateLinkHeight;
    const qreal column = Screen::width() / 4;
    for (int i = 0; i < 4; ++i) {
        auto *heading = new Label(QRectF(i * column, headingTop, column, rebateHeadingHeight));
        heading->setText(QString::fromUtf8(rebateHeadings[i]));
        heading->setFont(Font::system(13));
        heading->setTextColor(Color::rgb(137, 137, 137));
        heading->setTextAlignment(Qt::AlignCenter);
        heading->setBackgroundColor(Color::rgb(244, 244, 246));
        view()->addSubview(heading);
    }
    for (int level = 1; level <= 3; ++level)
        buildLevel(level, headingTop + rebateHeadingHeight);
    m_pulsNum = 0;
    // No list can be pulled before the enabled levels are known; levelStatesAnswered unlocks them.
    for (const Level &each : m_levels)
        each.list->setUserInteractionEnabled(false);
    // Level 1 is the starting choice, so one list is visible while the states are awaited. It also
    // stands when all three levels turn out to be enabled.
    selectTab(1);
    readLevelStates();
    for (int level = 1; level <= 3; ++level) {
        Level &each = m_levels[level - 1];
        RebateRecordList *records = each.records;
        // Captures the record list itself, which buildLevel has already created for this level.
        each.header = new RefreshHeader(each.list, [records] { records->refresh(); });
        each.footer = new RefreshFooter(each.list, [this, level] { pullUp(level); });
    }
    initHub();
}

// Level `level`'s tab, list and empty label, laid out for three levels.
void backwaterVC::buildLevel(int level, qreal listTop)
{
    Level &each = m_levels[level - 1];
    each.position = RebateLevels::tabOffset(level, {});
    each.tab = new Button;
    each.tab->setHidden(true);
    each.tab->setTitleColor(otherTitleColor());
    // The tab carries its level rather than its place in the bar, so moving it later does not
    // change what it selects.
    each.tab->setAction([this, level] { selectTab(level); });
    m_barTitle->addSubview(each.tab);
    placeTab(level, each.position);

    each.list = new TableView(QRectF(0, listTop, Screen::width(), Screen::height() - listTop));
    each.list->setBackgroundColor(Color::clear());
    each.list->setSeparatorStyle(TableView::SeparatorStyle::None);
    each.list->setAllowsSelection(false);
    each.list->setRowHeight(backWaterCell::rowHeight);
    each.list->setTableFooterView(new View);
    each.list->registerCell(backWaterCell::identifier, [] { return new backWaterCell; });
    each.list->setDataSource(this);
    each.list->setDelegate(this);
    view()->addSubview(each.list);

    each.emptyLabel = new Label(QRectF(0, listTop + 100, Screen::width(), 30));
    each.emptyLabel->setText(QStringLiteral("加载中..."));
    each.emptyLabel->setFont(Font::system(15));
    each.emptyLabel->setTextColor(Color::rgb(137, 137, 137));
    each.emptyLabel->setTextAlignment(Qt::AlignHCenter);
    // The label lies over the list, so it lets touches through for the list to be pulled.
    each.emptyLabel->setUserInteractionEnabled(false);
    view()->addSubview(each.emptyLabel);

    each.records = new RebateRecordList(level, this);
    connect(each.records, &PagedList::answered, this, [this, level] { recordsAnswered(level); });
}

void backwaterVC::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // The stored flag covers messages that came while the screen was not showing; the observer
    // below covers those that come while it is.
    showKeFuIcon(AppState::shared()->isHaveKeFuMessage);
    NotificationCenter::defaultCenter().addObserver(this, serviceMessageNotification,
                                                    [this](const QVariant &) { showKeFuIcon(true); });
}

void backwaterVC::viewWillDisappear(bool animated)
{
    FatherViewController::viewWillDisappear(animated);
    // Undoes the registration made on appearing, so coming back to the screen does not leave two
    // observers.
    NotificationCenter::defaultCenter().removeObserver(this, serviceMessageNotification);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void backwaterVC::showKeFuIcon(bool waiting)
{
    rightMenuImgView()->setImageNamed(waiting ? QStringLiteral("nav_kefu_hongdian") : QStringLiteral("nav_kefu"));
}

void backwaterVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void backwaterVC::initHub()
{
    const AppHooks::CustomerServiceEntry &entry = AppHooks::installed().rebatesCustomerService;
    // The hook is optional. What it returns is kept in m_hud and handed to the open hook when the
    // right button is pressed.
    if (entry.initHub)
        m_hud = entry.initHub(view());
}

void backwaterVC::rightMenuBtnClick()
{
    const AppHooks::CustomerServiceEntry &entry = AppHooks::installed().rebatesCustomerService;
    if (entry.open)
        entry.open(this, m_hud);
}

void backwaterVC::readLevelStates()
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/Betting/GetReturnWaterState"), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            // With another flag, as after a failed request, nothing changes: the bar stays hidden
            // and the lists stay locked.
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) == 1)
                levelStatesAnswered(envelope.value(QStringLiteral("result")).toArray());
        },
        [](const QString &) {});
}

void backwaterVC::levelStatesAnswered(const QJsonArray &states)
{
    for (const Level &each : m_levels)
        each.list->setUserInteractionEnabled(true);
    // Kept whole for the rules screen, which backwaterRule passes it to.
    m_stateArr = states;
    for (const QJsonValue &value : states) {
        const QJsonObject state = value.toObject();
        const int level = RebateLevels::levelOf(state);
        // 0 stands for no level of this screen, and going on would index m_levels at -1.
        if (level == 0)
            continue;
        Level &each = m_levels[level - 1];
        if (!RebateLevels::isEnabled(state)) {
            each.tab->setHidden(true);
            continue;
        }
        // Counts the enabled levels from the 0 set in viewDidLoad; the total decides the tab
        // layout below and also goes to the rules screen.
        ++m_pulsNum;
        each.tab->setHidden(false);
        each.tab->setTitle(RebateLevels::nameOf(state));
        // Only enabled levels ask for records here.
        each.records->refresh();
    }
    m_barTitle->setHidden(false);
    const QList<int> enabled = RebateLevels::enabledLevels(states);
    // Three enabled levels keep the places from buildLevel. With one or two the tabs are moved to
    // suit that number, and the selection moves too, because level 1 may not be among them. With
    // none, no tab is shown and nothing needs placing.
    if (m_pulsNum == 1 || m_pulsNum == 2) {
        for (int level : enabled)
            placeTab(level, RebateLevels::tabOffset(level, enabled));
        selectTab(RebateLevels::firstSelection(enabled));
    }
}

void backwaterVC::placeTab(int level, qreal position)
{
    // The position is the distance of the tab's centre from the middle of the screen. On a screen
    // 375 wide, position 0 puts the left edge at 187.5 - 45 = 142.5, and the top is (48 - 32) / 2
    // = 8.
    m_levels[level - 1].position = position;
    m_levels[level - 1].tab->setFrame(QRectF(Screen::width() / 2 + position - rebateTabWidth / 2,
                                             (rebateBarHeight - rebateTabHeight) / 2, rebateTabWidth,
                                             rebateTabHeight));
}

void backwaterVC::selectTab(int level)
{
    // Set first, because showEmptyLabel ignores a level that is not the selected one.
    m_selected = level;
    for (int tab = 1; tab <= 3; ++tab) {
        const Level &each = m_levels[tab - 1];
        each.tab->setBackgroundImage(Images::named(tabBackground(tab, level)));
        each.tab->setTitleColor(tab == level ? selectedTitleColor() : otherTitleColor());
        each.list->setHidden(tab != level);
        // All labels are hidden here, and the call after the loop may bring back the one of the
        // new level.
        each.emptyLabel->setHidden(true);
    }
    showEmptyLabel(level);
}

// Shown on the selected tab while its level has no records to show.
void backwaterVC::showEmptyLabel(int level)
{
    if (level != m_selected)
        return;
    const RebateRecordList::RecordsState state = recordsOf(level).recordsState();
    // Levels 1 and 2 show the label in every state but Records, so its loading text is seen while
    // they wait. Level 3 shows it only once the answer is known to hold no records.
    const bool empty = level == 3 ? state == RebateRecordList::RecordsState::NoRecords
                                  : state != RebateRecordList::RecordsState::Records;
    emptyLabelOf(level)->setHidden(!empty);
}

// A pull-up asks the next page only after a full one, and never while a request is out.
void backwaterVC::pullUp(int level)
{
    Level &each = m_levels[level - 1];
    // In both cases no new request starts from this pull, so the footer is closed here; otherwise
    // recordsAnswered closes it.
    if (each.records->isLoading() || !each.records->loadMore())
        each.footer->endRefreshingWithNoMoreData();
}

void backwaterVC::recordsAnswered(int level)
{
    Level &each = m_levels[level - 1];
    // The text changes even for a level that is not selected, so it is right when selectTab later
    // shows the label.
    if (each.records->recordsState() == RebateRecordList::RecordsState::NoRecords)
        each.emptyLabel->setText(QStringLiteral("暂无回水记录"));
    each.list->reloadData();
    showEmptyLabel(level);
    // The answer does not tell whether a pull down, a pull up or the first load asked for it, so
    // both controls are ended.
    each.header->endRefreshing();
    each.footer->endRefreshing();
}

void backwaterVC::backwaterRule()
{
    auto *rules = new BackWaterRule;
    // Handed over before the push. If the level states have not been answered yet, the rules
    // screen gets an empty array and a count of 0.
    rules->setStateArr(m_stateArr);
    rules->setPulsNum(m_pulsNum);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(rules, true);
}

int backwaterVC::levelOfList(const TableView &table) const
{
    // The tables are told apart by address; one that matches none counts as level 1.
    for (int level = 1; level <= 3; ++level)
        if (listOf(level) == &table)
            return level;
    return 1;
}

int backwaterVC::numberOfRows(TableView &table, int) { return int(recordsOf(levelOfList(table)).records().size()); }

TableViewCell *backwaterVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds because buildLevel registers this identifier on each of the three tables with
    // a backWaterCell factory.
    auto *cell = static_cast<backWaterCell *>(table.dequeueReusableCell(backWaterCell::identifier));
    cell->setvalueWithModel(recordsOf(levelOfList(table)).records().at(indexPath.row));
    return cell;
}
