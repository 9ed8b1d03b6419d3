/*
 * Shows a lottery's past draws as a table under a fixed bar of column titles. The chart list
 * m_chart holds the draws and does the asking: its asking signal raises the loading veil, and its
 * answered signal lowers it, reloads the table and ends both refresh controls. Rows are built once
 * by makeChartRow and filled by cellForRow, which finds the buttons by tag. Bar and rows take
 * their columns from columnFrame, so they stay aligned.
 */
#include "betting/ZouShiTuVC.h"

#include "betting/TrendChartRow.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

namespace {

const QString chartRowIdentifier = QStringLiteral("zouShiTuCell");
constexpr qreal chartBarHeight = 40;
constexpr qreal chartRowHeight = 40;
constexpr qreal chartIssueWidth = 60;

qreal chartBarTop() { return Screen::isTallScreen() ? 104 : 80; }

// A row of the chart: its ten buttons, tagged 1000 to 1009 by column.
TableViewCell *makeChartRow()
{
    auto *cell = new TableViewCell(chartRowIdentifier);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    for (int column = 0; column < 10; ++column) {
        QRectF frame = ZouShiTuVC::columnFrame(column);
        // The issue button is one point narrower than its column, and the others are inset by a
        // point above and below, which leaves thin gaps around the marks.
        frame = column == 0 ? QRectF(0, 0, chartIssueWidth - 1, chartRowHeight)
                            : QRectF(frame.x(), 1, frame.width(), chartRowHeight - 2);
        auto *button = new Button(frame);
        // cellForRow finds the button again by this tag, so the numbering must follow the column
        // order.
        button->setTag(ZouShiTuVC::firstButtonTag + column);
        button->setFont(Font::system(13));
        // The buttons only display text and colour, so they take no touches.
        button->setUserInteractionEnabled(false);
        button->setTitleColor(column == 0   ? Color::rgb(51, 51, 51)
                              : column == 1 ? Color::rgb(59, 133, 255)
                                            : Color::white());
        cell->addSubview(button);
    }
    return cell;
}

}  // namespace

ZouShiTuVC::ZouShiTuVC(QObject *parent) : FatherViewController(parent)
{
    connect(&m_chart, &IssueChartList::asking, this, [] {
        LoadVeil::instance()->setGifWithImageName(QStringLiteral("load.gif"));
        LoadVeil::instance()->show();
    });
    connect(&m_chart, &IssueChartList::answered, this, &ZouShiTuVC::answered);
}

const QStringList &ZouShiTuVC::titleArr() const { return TrendChartRow::titleArr(); }

QRectF ZouShiTuVC::columnFrame(int column)
{
    if (column == 0)
        return QRectF(0, 0, chartIssueWidth, chartBarHeight);
    // 69 is the issue column's 60 plus nine one-point gaps. On a screen 375 wide each column gets
    // (375 - 69) / 9 = 34 points; column 1 starts at 60, column 2 at 95, and column 9 ends at 374.
    const qreal width = (Screen::width() - 69) / 9;
    return QRectF(chartIssueWidth + (column - 1) * (width + 1), 0, width, chartBarHeight);
}

void ZouShiTuVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setNavTitleImg(QStringLiteral("img_zoushitu_zi"));
    addTouView();
    // The table starts where the title bar ends, at 144 on the tall screen and 120 otherwise, and
    // fills the rest of the height.
    const qreal top = chartBarTop() + chartBarHeight;
    m_tableView = new TableView(QRectF(0, top, Screen::width(), Screen::height() - top));
    m_tableView->setBackgroundColor(Color::white());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAllowsSelection(false);
    m_tableView->setRowHeight(chartRowHeight);
    // Registered under the identifier that cellForRow dequeues with; the two must stay the same.
    m_tableView->registerCell(chartRowIdentifier, makeChartRow);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);

    requestData();
    // When loadMore returns false the footer is ended here and marked as out of data; otherwise
    // answered() ends it.
    m_footer = new RefreshFooter(m_tableView, [this] {
        if (!m_chart.loadMore())
            m_footer->endRefreshingWithNoMoreData();
    });
    m_header = new RefreshHeader(m_tableView, [this] { m_chart.refresh(); });
}

void ZouShiTuVC::addTouView()
{
    m_touView = new View(QRectF(0, chartBarTop(), Screen::width(), chartBarHeight));
    m_touView->setBackgroundColor(Color::rgb(255, 200, 31));
    // One label per title, while columnFrame divides the width for ten columns; another title
    // would need that division changed.
    for (int column = 0; column < titleArr().size(); ++column) {
        auto *title = new Label(columnFrame(column));
        title->setText(titleArr()[column]);
        title->setFont(Font::system(13));
        title->setTextColor(Color::rgb(90, 17, 0));
        title->setTextAlignment(Qt::AlignHCenter);
        m_touView->addSubview(title);
    }
    view()->addSubview(m_touView);
}

void ZouShiTuVC::requestData()
{
    m_chart.requestData();
}

void ZouShiTuVC::leftMenuBtnClick()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

int ZouShiTuVC::numberOfRows(TableView &, int) { return int(m_chart.dataArr().size()); }

TableViewCell *ZouShiTuVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cell may have served another row, so every button gets both its title and its background
    // anew; skipping blank cells would leave old marks showing.
    TableViewCell *cell = table.dequeueReusableCell(chartRowIdentifier);
    // Even rows (the first is 0) are light grey, odd ones white.
    const QColor rowColor = indexPath.row % 2 == 0 ? Color::rgb(245, 247, 248) : Color::white();
    const QList<TrendChartCell> cells = TrendChartRow::cellsOf(m_chart.dataArr().at(indexPath.row));
    for (int column = 0; column < cells.size(); ++column) {
        // The unchecked cast relies on makeChartRow having tagged a button for each column, 1000
        // to 1009, matching the ten cells of cellsOf.
        auto *button = static_cast<Button *>(cell->viewWithTag(firstButtonTag + column));
        button->setTitle(cells[column].title);
        // An unmarked column takes the row's own colour, so its empty white-text button blends
        // into the stripe.
        button->setBackgroundColor(cells[column].mark.value_or(rowColor));
    }
    return cell;
}

void ZouShiTuVC::answered()
{
    // A dropped sign-in only adds the notice; the veil, the table and both refresh controls are
    // still brought to rest afterwards.
    if (m_chart.signInDropped())
        CustomAlertView::sharedAlert()->droppedNotice();
    LoadVeil::instance()->dismiss();
    m_tableView->reloadData();
    m_header->endRefreshing();
    m_footer->endRefreshing();
}
