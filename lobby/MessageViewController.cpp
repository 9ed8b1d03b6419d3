/*
 * Shows the rows of a MessageList in a table and lets the member page through them. Requests go
 * out through m_messages, whose `answered` signal leads back to answered(); that ends both refresh
 * controls and then reloads the table or shows the empty text. The table callbacks read rows and
 * read flags straight from the list. Opening a row marks it there, tells the server and pushes a
 * detail screen.
 */
#include "lobby/MessageViewController.h"

#include "lobby/MessageCountVC.h"
#include "lobby/MessageTableViewCell.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"

MessageViewController::MessageViewController(QObject *parent) : FatherViewController(parent)
{
    connect(&m_messages, &PagedList::answered, this, &MessageViewController::answered);
}

void MessageViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_wodexiaox_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal top = navigationViewHeight() + 3;
    // On a screen 667 high with `top` at 67 the height is 599, so the table ends at 666, one short
    // of the bottom edge.
    tableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top - 1));
    tableView->setRowHeight(60);
    tableView->setBackgroundColor(Color::clear());
    tableView->setTableFooterView(new View);
    tableView->registerCell(QStringLiteral("mess"), [] { return new MessageTableViewCell; });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    view()->addSubview(tableView);

    tishiLab = new Label(QRectF((Screen::width() - 120) / 2, (Screen::height() - 25) / 2, 120, 25));
    tishiLab->setTextColor(Color::rgb(170, 170, 170));
    tishiLab->setFont(Font::system(15));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setText(QStringLiteral("获取中..."));
    view()->addSubview(tishiLab);

    m_messages.setPage(1);
    readDataWithUrl();
    refreshFooter = new RefreshFooter(tableView, [this] {
        // When loadMore() returns false the footer is put into its no-more-data state here;
        // otherwise ending it is left to answered().
        if (!m_messages.loadMore())
            refreshFooter->endRefreshingWithNoMoreData();
    });
    refreshHeader = new RefreshHeader(tableView, [this] {
        // The page goes back to 1 before the request, because rows of page 1 replace the list
        // while those of a later page are appended.
        m_messages.setPage(1);
        readDataWithUrl();
    });
}

void MessageViewController::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void MessageViewController::readDataWithUrl() { m_messages.requestPage(); }

void MessageViewController::modificationWithMessageid(const QString &messageid)
{
    MessageList::tellServerRead(messageid, this);
}

void MessageViewController::answered()
{
    // Both controls are used without a null check, so they have to exist by the time an answer
    // arrives. They are ended before the answer is looked at, so a refusal or a failure stops the
    // spinners too.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
    switch (m_messages.answer()) {
    case MessageList::Answer::Rows:
        tishiLab->setHidden(true);
        tableView->reloadData();
        break;
    case MessageList::Answer::NoRows:
        // Not over the rows that an empty refresh keeps.
        if (m_messages.answeredPage() == 1 && m_messages.isEmpty()) {
            tishiLab->setText(QStringLiteral("暂无消息"));
            tishiLab->setHidden(false);
        }
        break;
    case MessageList::Answer::Refused:
    case MessageList::Answer::Nothing:
        break;
    }
}

int MessageViewController::numberOfRows(TableView &, int) { return int(m_messages.records().size()); }

TableViewCell *MessageViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad() registers "mess" with a factory that makes this cell
    // type; the two have to change together.
    auto *cell = static_cast<MessageTableViewCell *>(table.dequeueReusableCell(QStringLiteral("mess")));
    const MessageMode &message = m_messages.records().at(indexPath.row);
    cell->biaotiLab->setText(message.Title());
    cell->neirongLab->setText(message.Message());
    cell->timeLab->setText(message.datePart());
    // A reused cell still shows its former row, so the dot is set both ways, not just hidden for
    // read messages. The flags run parallel to the records, and the same index serves both.
    cell->imagdian->setHidden(m_messages.readFlags().at(indexPath.row) == QLatin1String("1"));
    return cell;
}

void MessageViewController::didSelectRow(TableView &table, const IndexPath &indexPath)
{
    // Comes before the row is reloaded, since cellForRow() takes the dot's state from the flag set
    // here.
    m_messages.markRead(indexPath.row);
    modificationWithMessageid(m_messages.records().at(indexPath.row).Id());
    table.reloadRows({indexPath});
    auto *detail = new MessageCountVC;
    detail->setMessageM(m_messages.records().at(indexPath.row));
    detail->setTypes(2);
    // Without a navigation controller nothing takes the new screen over, so it is deleted here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}
