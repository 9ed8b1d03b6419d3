/*
 * Lists the earnings records that m_earnings collects and turns the outcome of each request into
 * table rows or a hint. viewDidLoad builds the views, asks for a page and then attaches the
 * footer, whose pulls ask for more. Each answer comes back through the answered signal, which ends
 * the footer and reads the outcome from the list object. The table keeps no copy of the rows: its
 * data source methods read m_earnings directly, so a reload is needed after the records change.
 */
#include "agency/VipEarnings.h"

#include "agency/VipEECell.h"
#include "agency/VipRowLabels.h"
#include "agency/VipshareVC.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"

namespace {

constexpr qreal earningsRowHeight = 26;
constexpr qreal earningsLinkHeight = 40;

}  // namespace

VipEarnings::VipEarnings(QObject *parent) : FatherViewController(parent)
{
    connect(&m_earnings, &PagedList::answered, this, &VipEarnings::answered);
}

void VipEarnings::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_wodeshouyi_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    // Creates downTable, so it has to run before the table is configured, given a cell type and
    // attached to the footer.
    buildLayout();
    setWithTable(downTable);
    downTable->registerCell(QStringLiteral("Vip2Cell"), [] { return new VipEECell; });
    readDatawithurl();
    refreshFooter = new RefreshFooter(downTable, [this] {
        // When loadMore reports that nothing is asked, the footer is closed here; otherwise
        // answered() ends it.
        if (!m_earnings.loadMore())
            refreshFooter->endRefreshingWithNoMoreData();
    });
    AttributedString title(QStringLiteral("VIP 分享规则是什么?"),
                           TextAttributes{.font = Font::system(12), .foregroundColor = Color::rgb(59, 133, 255),
                                          .underline = true});
    shareBut->setAttributedTitle(title);
}

void VipEarnings::buildLayout()
{
    const qreal width = Screen::width() - 30;
    const qreal top = navigationViewHeight() + 10;
    // The box ends 50 above the screen's bottom. The link starts 5 below it and is 35 high, which
    // leaves 10 free under the link.
    auto *box = new View(QRectF(15, top, width, Screen::height() - top - earningsLinkHeight - 10));
    box->setBackgroundColor(Color::white());
    view()->addSubview(box);
    auto *head = new View(QRectF(0, 0, width, earningsRowHeight));
    head->setBackgroundColor(Color::rgb(59, 133, 255));
    QList<Label *> headings;
    for (const QString &heading : {QStringLiteral("昵称"), QStringLiteral("是否满足"), QStringLiteral("收益"),
                                   QStringLiteral("等级")}) {
        auto *label = new Label;
        label->setText(heading);
        headings << label;
    }
    VipRowLabels::addColumns(head, headings);
    // addColumns gives the labels its dark text colour, so white has to be set after that call.
    for (Label *label : headings)
        label->setTextColor(Color::white());
    VipRowLabels::layColumns(head->bounds(), headings);
    box->addSubview(head);
    downTable = new TableView(QRectF(0, earningsRowHeight, width, box->frame().height() - earningsRowHeight));
    box->addSubview(downTable);

    // Placed in the screen's view after the box, hence drawn over the table, 30 below the heading
    // row. It stays hidden until an answer calls for it.
    tishiLab = new Label(QRectF(15, top + earningsRowHeight + 30, width, 20));
    tishiLab->setFont(Font::system(13));
    tishiLab->setTextColor(Color::rgb(137, 137, 137));
    tishiLab->setTextAlignment(Qt::AlignHCenter);
    tishiLab->setHidden(true);
    view()->addSubview(tishiLab);

    shareBut = new Button(QRectF(15, box->frame().bottom() + 5, width, earningsLinkHeight - 5));
    shareBut->setAction([this] { shareButa(); });
    view()->addSubview(shareBut);
}

void VipEarnings::setWithTable(TableView *table)
{
    table->setDataSource(this);
    table->setDelegate(this);
    table->setShowsVerticalScrollIndicator(false);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setRowHeight(earningsRowHeight);
    table->setTableFooterView(new View);
}

void VipEarnings::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void VipEarnings::readDatawithurl() { m_earnings.requestPage(); }

void VipEarnings::answered()
{
    refreshFooter->endRefreshing();
    switch (m_earnings.answer()) {
    case VipEarningsList::Answer::Rows:
        downTable->reloadData();
        tishiLab->setText(QStringLiteral("暂无收益记录"));
        // The hint needs an empty first page: 0 rows with page() at 1 shows it, while 0 rows at
        // page 2 leaves it hidden because earlier rows are listed.
        tishiLab->setHidden(!(m_earnings.lastCount() == 0 && m_earnings.page() == 1));
        break;
    case VipEarningsList::Answer::Refused:
    // Neither outcome changes the records, so the table is not reloaded and rows from earlier
    // pages stay under the hint.
    case VipEarningsList::Answer::Lost:
        tishiLab->setText(QStringLiteral("获取失败"));
        tishiLab->setHidden(false);
        break;
    }
}

void VipEarnings::shareButa()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new VipshareVC, true);
}

int VipEarnings::numberOfRows(TableView &, int) { return int(m_earnings.records().size()); }

TableViewCell *VipEarnings::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast relies on "Vip2Cell" being registered in viewDidLoad with a factory that makes
    // VipEECell.
    auto *cell = static_cast<VipEECell *>(table.dequeueReusableCell(QStringLiteral("Vip2Cell")));
    cell->fill(m_earnings.records().at(indexPath.row));
    return cell;
}
