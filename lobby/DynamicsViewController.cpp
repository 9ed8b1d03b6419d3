#include "lobby/DynamicsViewController.h"

#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "lobby/BannerTap.h"
#include "lobby/DynamicsCell.h"
#include "lobby/LobbyBanner.h"
#include "lobby/MessageCountVC.h"
#include "lobby/ReadNoticeSet.h"
#include "lobby/UnreadChecks.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/WPAdView.h"

namespace {

constexpr qreal listButtonHeight = 40;
const QColor chosenTitleColor = Color::rgb(59, 133, 255);
const QColor otherTitleColor = Color::rgb(143, 143, 143);

}  // namespace

DynamicsViewController::DynamicsViewController(QObject *parent) : FatherViewController(parent)
{
    connect(&m_notices, &PagedList::asking, this, [this] { showAskingHint(m_notices); });
    connect(&m_messages, &PagedList::asking, this, [this] { showAskingHint(m_messages); });
    connect(&m_notices, &PagedList::answered, this, &DynamicsViewController::noticesAnswered);
    connect(&m_messages, &PagedList::answered, this, &DynamicsViewController::messagesAnswered);
}

void DynamicsViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    m_types = true;
    setNavTitleImg(QStringLiteral("dynamic"));
    const qreal buttonsTop = LobbyBanner::frame().bottom() + 5;
    buildButtons(buttonsTop);
    SystemMessageBtn->setTitleColor(otherTitleColor);
    buildTable(buttonsTop + listButtonHeight + 1);
    tongzhiXian->setHidden(false);
    xiaoxiXian->setHidden(true);
    buildBanner();
    newmessage->setHidden(true);
    readDataWithUrl();
    if (const QString memberid = UserManager::sharedUser()->memberid(); !memberid.isEmpty())
        ReadNoticeSet::createIfEmpty(memberid);
    refreshHeader = new RefreshHeader(tableView, [this] {
        shownList().setPage(1);
        if (m_types)
            readDataWithUrl();
        else
            readMessWithUrl();
    });
    refreshFooter = new RefreshFooter(tableView, [this] { pullUp(); });
    m_curTime = MessageMode::today();
}

void DynamicsViewController::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    // Down to the tab bar, which the tab root leaves out of this view.
    const QRectF table = tableView->frame();
    tableView->setFrame(QRectF(table.topLeft(), QSizeF(table.width(), view()->bounds().height() - table.top())));
    m_pageplus = false;
    getmessage();
    readDataWithUrl();
    const QString member = UserManager::sharedUser()->memberid();
    if (member != m_membID) {
        m_membID = member;
        newgg->setHidden(true);
        m_messages.clear();
        tableView->reloadData();
        m_messages.setPage(1);
        readMessWithUrl();
        BuddyMsgClick();
    }
    if (m_types) {
        newgg->setHidden(true);
        tableView->reloadData();
    }
}

void DynamicsViewController::buildButtons(qreal top)
{
    const qreal half = Screen::width() / 2;
    auto addButton = [this, top, half](qreal left, const QString &title, ImageView *&underline, ImageView *&dot) {
        auto *button = new Button(QRectF(left, top, half, listButtonHeight));
        button->setBackgroundColor(Color::white());
        button->setFont(Font::system(16));
        button->setTitle(title);
        button->setTitleColor(chosenTitleColor);
        view()->addSubview(button);
        underline = new ImageView(QRectF(left + (half - 60) / 2, top + listButtonHeight - 2, 60, 2));
        underline->setBackgroundColor(chosenTitleColor);
        view()->addSubview(underline);
        dot = new ImageView(QRectF(left + half / 2 + 18, top + 9, 8, 8));
        dot->setImageNamed(QStringLiteral("img_dongtai_hongdian"));
        dot->setHidden(true);
        view()->addSubview(dot);
        return button;
    };
    BuddyMessageBtn = addButton(0, QStringLiteral("公告"), tongzhiXian, newgg);
    BuddyMessageBtn->setAction([this] { BuddyMsgClick(); });
    SystemMessageBtn = addButton(half, QStringLiteral("消息"), xiaoxiXian, newmessage);
    SystemMessageBtn->setAction([this] { SystemMsgClick(); });
}

void DynamicsViewController::buildTable(qreal top)
{
    tableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top));
    tableView->setBackgroundColor(Color::white());
    tableView->setRowHeight(42);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setTableFooterView(new View);
    tableView->registerCell(QStringLiteral("DynamicsCell"), [] { return new DynamicsCell; });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    view()->addSubview(tableView);

    tishiLab = new Label(QRectF((Screen::width() - 120) / 2, top + 60, 120, 25));
    tishiLab->setFont(Font::system(15));
    tishiLab->setTextColor(Color::rgb(170, 170, 170));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setHidden(true);
    view()->addSubview(tishiLab);
}

void DynamicsViewController::buildBanner()
{
    const std::optional<QList<ADModel>> stored = LobbyBanner::stored();
    if (!stored)
        return;
    m_adObjArray = *stored;
    m_adView = LobbyBanner::make(m_adObjArray, this);
    view()->addSubview(m_adView);
}

void DynamicsViewController::adView(View &, int num) { BannerTap::open(m_adObjArray, num); }

void DynamicsViewController::showList(bool notices)
{
    m_types = notices;
    tongzhiXian->setHidden(!notices);
    xiaoxiXian->setHidden(notices);
    SystemMessageBtn->setTitleColor(notices ? otherTitleColor : chosenTitleColor);
    BuddyMessageBtn->setTitleColor(notices ? chosenTitleColor : otherTitleColor);
    tableView->reloadData();
}

void DynamicsViewController::BuddyMsgClick()
{
    showList(true);
    m_notices.setPage(1);
    readDataWithUrl();
}

void DynamicsViewController::SystemMsgClick()
{
    showList(false);
    m_messages.setPage(1);
    getmessage();
    readMessWithUrl();
}

void DynamicsViewController::readDataWithUrl()
{
    // A sent request shows the hint as it asks.
    if (m_notices.page() == 1 || m_pageplus)
        m_notices.requestPage();
    else
        showAskingHint(m_notices);
}

void DynamicsViewController::readMessWithUrl() { m_messages.requestPage(); }

void DynamicsViewController::getmessage()
{
    UnreadChecks::askUnreadMessages(this, [this](UnreadChecks::UnreadMessages answer, const QJsonValue &) {
        if (answer == UnreadChecks::UnreadMessages::NoAnswer)
            return;
        const bool waiting = answer == UnreadChecks::UnreadMessages::Some;
        newmessage->setHidden(!waiting);
        TabBarRoot::setNumberLabHidden(waiting ? false : newgg->isHidden());
        tableView->reloadData();
        readDataWithUrl2();
    });
}

void DynamicsViewController::readDataWithUrl2() { UnreadChecks::checkNewNotices(this); }

void DynamicsViewController::modificationWithMessageid(const QString &messageid)
{
    MessageList::tellServerRead(messageid, this);
}

void DynamicsViewController::pullUp()
{
    MessageList &list = shownList();
    if (list.lastCount() < MessageList::pageSize) {
        refreshFooter->endRefreshingWithNoMoreData();
        return;
    }
    if (m_types)
        m_pageplus = true;
    list.loadMore();
}

void DynamicsViewController::showAskingHint(const MessageList &list)
{
    setHint(list, QStringLiteral("获取中..."), true);
}

void DynamicsViewController::setHint(const MessageList &list, const QString &text, bool visible)
{
    (&list == &m_notices ? m_noticesHint : m_messagesHint) = text;
    if (&list != &shownList())
        return;
    // Never over rows: an empty refresh keeps them on screen.
    tishiLab->setText(text);
    tishiLab->setHidden(!visible || !list.isEmpty());
}

void DynamicsViewController::noticesAnswered()
{
    endRefreshing();
    const bool firstPage = m_notices.answeredPage() == 1;
    switch (m_notices.answer()) {
    case MessageList::Answer::Rows:
        tableView->reloadData();
        break;
    case MessageList::Answer::NoRows:
        setHint(m_notices, QStringLiteral("暂无公告"), firstPage);
        break;
    case MessageList::Answer::Refused:
        setHint(m_notices, QStringLiteral("获取失败"), firstPage);
        break;
    case MessageList::Answer::Nothing:
        break;
    }
}

void DynamicsViewController::messagesAnswered()
{
    endRefreshing();
    if (m_messages.answer() == MessageList::Answer::Rows)
        tableView->reloadData();
    else if (m_messages.answer() == MessageList::Answer::NoRows)
        setHint(m_messages, QStringLiteral("暂无消息"), m_messages.answeredPage() == 1);
}

void DynamicsViewController::endRefreshing()
{
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
}

int DynamicsViewController::numberOfRows(TableView &, int)
{
    const MessageList &list = shownList();
    tishiLab->setText(m_types ? m_noticesHint : m_messagesHint);
    tishiLab->setHidden(!list.isEmpty());
    return int(list.records().size());
}

TableViewCell *DynamicsViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<DynamicsCell *>(table.dequeueReusableCell(QStringLiteral("DynamicsCell")));
    const MessageMode &record = shownList().records().at(indexPath.row);
    cell->messageLabel->setText(record.Title());
    cell->timeLabel->setText(record.datePart());
    if (!m_types) {
        cell->pointIma->setHidden(m_messages.readFlags().at(indexPath.row) == QLatin1String("1"));
        return cell;
    }
    cell->pointIma->setHidden(true);
    const QString memberid = UserManager::sharedUser()->memberid();
    if (record.isRecentOn(m_curTime) && !ReadNoticeSet::read(memberid).contains(record.Id())) {
        cell->pointIma->setHidden(false);
        newgg->setHidden(false);
        TabBarRoot::setNumberLabHidden(false);
    }
    return cell;
}

void DynamicsViewController::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (m_types) {
        const auto *cell = static_cast<DynamicsCell *>(table.cellForRow(indexPath));
        if (cell && !cell->pointIma->isHidden())
            ReadNoticeSet::add(UserManager::sharedUser()->memberid(), m_notices.records().at(row).Id());
        openDetail(m_notices.records().at(row), 1);
        return;
    }
    m_messages.markRead(row);
    modificationWithMessageid(m_messages.records().at(row).Id());
    table.reloadRows({indexPath});
    openDetail(m_messages.records().at(row), 2);
}

void DynamicsViewController::openDetail(const MessageMode &message, int types)
{
    const TabBarRoot *tabBar = AppState::shared()->customTabBar;
    NavigationController *navigation = tabBar ? tabBar->navigationController() : nullptr;
    if (!navigation)
        return;
    auto *detail = new MessageCountVC;
    detail->setMessageM(message);
    detail->setTypes(types);
    navigation->pushViewController(detail, true);
}
