/*
 * Shows the latest ten draws of a lottery in a panel that unrolls downwards and rolls up again.
 * The constructor builds the views at height 0 and at once sends the request; the reply fills the
 * table and passes the first draw to the callback behind m_lastqi. The views and the reply run
 * apart: the panel may close before the reply comes, so the handlers hold it through a QPointer
 * and test it before use. layoutSubviews opens the panel and cancelMe closes it.
 */
#include "betting/RecentlyTenQiView.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "betting/RecentlyTenQiCell.h"
#include "platform/core/Strings.h"
#include "platform/views/Animation.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString tenQiCellIdentifier = QStringLiteral("CELL");

// Leaves 10 points on each side, matching the x of 10 in the frames set below.
qreal tenQiPanelWidth() { return Screen::width() - 20; }

}  // namespace

RecentlyTenQiView::RecentlyTenQiView(const QRectF &frame, qint64 lotteryID, QObject *requestOwner)
    : View(frame),
      m_lotteryID(lotteryID),
      m_requestOwner(requestOwner ? requestOwner : this),
      httpManger(new AFHttpRequestManager(this))
{
    const qreal width = tenQiPanelWidth();
    // The height starts at 0 and layoutSubviews brings it to the panel's, which uncovers the
    // full-height background and table inside.
    backScrollView = new ScrollView(QRectF(0, 0, width, 0));
    backScrollView->setScrollEnabled(false);
    addSubview(backScrollView);
    auto *background = new ImageView(QRectF(0, 0, width, openHeight));
    background->setImageNamed(QStringLiteral("xiala_di"));
    backScrollView->addSubview(background);
    // Ten rows of 30 need 300 points, so a full reply fits in the 301.
    m_myTableView = new TableView(QRectF(0, 12, width, 301));
    m_myTableView->setBackgroundColor(Color::clear());
    m_myTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_myTableView->registerCell(tenQiCellIdentifier, [] { return new RecentlyTenQiCell(tenQiCellIdentifier); });
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    backScrollView->addSubview(m_myTableView);
    readDataWithUrl();
}

qreal RecentlyTenQiView::openTop() { return Screen::isTallScreen() ? 179 : 155; }

void RecentlyTenQiView::readDataWithUrl()
{
    m_lab = new Label;
    m_lab->setText(QStringLiteral("获取中..."));
    m_lab->setFont(Font::system(14));
    m_lab->setTextColor(Color::rgb(51, 51, 51));
    m_lab->setTextAlignment(Qt::AlignHCenter);
    m_lab->sizeToFit();
    // A fixed width of 200, centred, leaves room for the failure text that may replace this one
    // without another layout.
    m_lab->setFrame(QRectF((tenQiPanelWidth() - 200) / 2, 100, 200, m_lab->frame().height()));
    backScrollView->addSubview(m_lab);

    const QString url = QStringLiteral("%1/Api/Betting/GetIssueResultList?lotteryId=%2&page=1&pagesize=10")
                            .arg(GetIPUtil::getIP(), QString::number(m_lotteryID));
    // A closed panel is not shown the reply; its owner still hears of the latest draw.
    const QPointer<RecentlyTenQiView> panel = this;
    // The owner is given as the request's context, not the panel; it is the panel itself when the
    // constructor got no owner.
    httpManger->httpGetManager(
        url, {}, m_requestOwner,
        [panel, owner = m_requestOwner, lastqi = m_lastqi](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return;
            const QJsonValue draws = envelope.value(QStringLiteral("result"));
            // A missing or null "result" also ends here, since toArray() gives an empty array for
            // it.
            if (draws.toArray().isEmpty()) {
                if (panel)
                    panel->m_lab->setText(QStringLiteral("获取失败。"));
                return;
            }
            // The rows are read away from the main thread, so the panel may have gone since the
            // reply came and is tested again.
            ServerRecord::listOffMain<Lottery10Model>(owner, draws, [panel, lastqi](QList<Lottery10Model> read) {
                if (panel) {
                    panel->m_dataArr += read;
                    panel->m_lab->setHidden(true);
                }
                // The callback is looked up now and not when the request was sent. The request
                // starts in the constructor, before a caller can have set one through the finished
                // panel.
                if (*lastqi && !read.isEmpty())
                    (*lastqi)(read.first());
                // Tested once more because the callback just run may have destroyed the panel.
                if (panel)
                    panel->m_myTableView->reloadData();
            });
        },
        [](const QString &) {});
}

void RecentlyTenQiView::layoutSubviews()
{
    const QPointer<RecentlyTenQiView> panel = this;
    // While m_isShow is set the panel moves to its open frame. The scroll view follows in the same
    // animation, after the panel, because it takes its height from the panel's new frame.
    Animation::animate(this, 0.4, [panel] {
        if (!panel)
            return;
        if (panel->m_isShow)
            panel->setFrame(QRectF(10, openTop(), tenQiPanelWidth(), openHeight));
        panel->backScrollView->setFrame(QRectF(0, 0, tenQiPanelWidth(), panel->frame().height()));
    });
}

void RecentlyTenQiView::cancelMe()
{
    const QPointer<RecentlyTenQiView> panel = this;
    // Shrinks the panel to height 0 with its top in place. It leaves its superview only when the
    // animation has finished, or the roll-up would not be seen; it is not deleted here.
    Animation::animate(
        this, 0.3,
        [panel] {
            if (panel)
                panel->setFrame(QRectF(10, openTop(), tenQiPanelWidth(), 0));
        },
        [panel](bool) {
            if (panel)
                panel->removeFromSuperview();
        });
}

int RecentlyTenQiView::numberOfRows(TableView &, int) { return int(m_dataArr.size()); }

qreal RecentlyTenQiView::heightForRow(TableView &, const IndexPath &) { return 30; }

TableViewCell *RecentlyTenQiView::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // The cast holds because this identifier is registered with a maker of RecentlyTenQiCell;
    // another class under it would break the access to the labels.
    auto *cell = static_cast<RecentlyTenQiCell *>(table.dequeueReusableCell(tenQiCellIdentifier));
    const Lottery10Model &draw = m_dataArr.at(indexPath.row);
    cell->qiNumLab->setText(QStringLiteral("第 %1 期").arg(draw.Issue()));
    // Numbers "3,5,6" with the sum 14 read "3 + 5 + 6 = 14", followed by RealWin in brackets.
    cell->resultsLab->setText(QStringLiteral("%1 = %2 (%3)")
                                  .arg(draw.numbersJoinedBy(QStringLiteral(" + ")), draw.SumValue(), draw.RealWin()));
    return cell;
}
