/*
 * Shows the member's draw wins in a table that can be refreshed and extended. viewDidLoad builds
 * the bar, the table and a hidden hint, then asks m_records for a page; its answers arrive in
 * answered, which reloads the table or shows the hint and ends both refresh controls. The row
 * methods read m_records directly and keep no copy, so the table has to be reloaded when new rows
 * have come.
 */
#include "prizes/ChoujiangViewController.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "prizes/PrizeAmount.h"
#include "ui/AccountTableViewCell.h"

namespace {

const QString recordCell = QStringLiteral("choujiang");

struct LevelLook {
    QString text;
    QColor colour;
};

LevelLook levelLook(const QString &level)
{
    // The three lower levels and unknown ones share this colour. Text that is no number converts
    // to 0 and so gets an empty name.
    const QColor grey = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    switch (level.toInt()) {
    case 1:
        return {QStringLiteral("一星红包"), grey};
    case 2:
        return {QStringLiteral("二星红包"), grey};
    case 3:
        return {QStringLiteral("三星红包"), grey};
    case 4:
        return {QStringLiteral("四星红包"), QColor::fromRgbF(1.0f, 0.0f, 0.941f)};
    case 5:
        return {QStringLiteral("五星红包"), QColor::fromRgbF(0.518f, 0.0f, 1.0f)};
    default:
        return {QString(), grey};
    }
}

}  // namespace

ChoujiangViewController::ChoujiangViewController(QObject *parent) : ViewController(parent)
{
    // Connected before any request can be made, so no answer is missed.
    connect(&m_records, &PagedList::answered, this, &ChoujiangViewController::answered);
}

void ChoujiangViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(QColor::fromRgbF(0.918f, 0.918f, 0.918f));
    const bool tall = Screen::isTallScreen();
    const qreal barHeight = tall ? 88 : 64;
    auto *bar = new View(QRectF(0, 0, Screen::width(), barHeight));
    bar->setBackgroundColor(QColor::fromRgbF(0.224f, 0.227f, 0.247f));
    view()->addSubview(bar);
    // The button and the title fill the bottom 44 of the bar: they start at 44 in a bar of 88 and
    // at 20 in one of 64.
    auto *back = new Button(QRectF(5, barHeight - 44, 44, 44));
    back->setImage(Images::named(QStringLiteral("fanhuibtn")));
    back->setAction([this] { popView(); });
    bar->addSubview(back);
    // Equal margins of 60 keep the title centred on the screen and clear of the back button.
    auto *title = new Label(QRectF(60, barHeight - 44, Screen::width() - 120, 44));
    title->setText(QStringLiteral("抽奖记录"));
    title->setTextColor(Color::white());
    title->setFont(Font::bold(17));
    title->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(title);

    // The table starts 6 below the bar in both cases: 94 under 88, 70 under 64.
    topLine = tall ? 94 : 70;
    auto *table = new TableView(QRectF(0, topLine, Screen::width(), Screen::height() - topLine));
    table->setRowHeight(50);
    table->setShowsVerticalScrollIndicator(false);
    table->setTableFooterView(new View);
    table->registerCell(recordCell, [] { return new AccountTableViewCell(recordCell); });
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);
    tableV = table;

    auto *hint = new Label(QRectF(0, topLine + 80, Screen::width(), 25));
    hint->setFont(Font::system(15));
    hint->setTextColor(Color::rgb(153, 153, 153));
    hint->setTextAlignment(Qt::AlignHCenter);
    hint->setHidden(true);
    view()->addSubview(hint);
    tishiLab = hint;

    // answered uses the two refresh controls made below, so the answer has to come after they
    // exist.
    readDataWithUrl();
    refreshHeader = new RefreshHeader(table, [this] { m_records.refresh(); });
    refreshFooter = new RefreshFooter(table, [this] { m_records.loadMore(); });
}

void ChoujiangViewController::readDataWithUrl() { m_records.requestPage(); }

void ChoujiangViewController::popView()
{
    // Outside a navigation controller the back button does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void ChoujiangViewController::answered()
{
    // Hidden first, so a message from an earlier answer does not stay over rows that have now
    // come.
    tishiLab->setHidden(true);
    switch (m_records.answer()) {
    case PulledRecordList::Answer::Rows:
        tableV->reloadData();
        break;
    case PulledRecordList::Answer::NoRows:
        // No rows can also mean that there is nothing further to load; the hint is for an empty
        // list alone.
        if (m_records.records().isEmpty()) {
            tishiLab->setText(QStringLiteral("暂无红包记录"));
            tishiLab->setHidden(false);
        }
        break;
    case PulledRecordList::Answer::Refused:
    case PulledRecordList::Answer::Nothing:
        // After a failure the rows already loaded stay on screen and no message is shown over
        // them.
        if (m_records.records().isEmpty()) {
            tishiLab->setText(QStringLiteral("获取失败，请重试"));
            tishiLab->setHidden(false);
        }
        break;
    }
    // Either control may have asked, or neither on the first page, so both are ended whatever the
    // answer was.
    refreshHeader->endRefreshing();
    refreshFooter->endRefreshing();
}

int ChoujiangViewController::numberOfRows(TableView &, int) { return int(m_records.records().size()); }

TableViewCell *ChoujiangViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<AccountTableViewCell *>(table.dequeueReusableCell(recordCell));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The row must be below the count numberOfRows gives, since at() does not accept an index
    // outside the list.
    const ChouModel &record = m_records.records().at(indexPath.row);
    cell->nianyueLab->setText(record.day());
    cell->timeLab->setText(record.hour());
    cell->chongLab->setText(prizeAmount(record.money()) + QStringLiteral("元宝"));
    cell->chongLab->setTextColor(QColor::fromRgbF(0.851f, 0.125f, 0.188f));
    const LevelLook look = levelLook(record.level());
    cell->jineLab->setText(look.text);
    cell->jineLab->setTextColor(look.colour);
    // The cell class has labels this list has no values for, so they are hidden each time a cell
    // is filled.
    cell->touzhuLab->setHidden(true);
    cell->qiLab->setHidden(true);
    return cell;
}
