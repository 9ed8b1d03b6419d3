/*
 * Pages sideways through pictures in a loop. New addresses reload the collection and ask for a
 * layout, which puts item 1 in view, resets the dots and starts the timer; from then on the timer
 * moves one item at a time. A drag deletes the timer; coming to rest makes a new one and swaps a
 * wrap copy for the picture it repeats. The position is not stored but worked out from the scroll
 * offset and the item width.
 */
#include "ui/CarouselView.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Color.h"
#include "ui/CPage.h"
#include "ui/CarouselCell.h"

namespace {

constexpr int kCarouselPeriodMs = 3000;
constexpr qreal kCarouselDotsHeight = 20;

}  // namespace

CarouselView::CarouselView(const QRectF &frame)
    : View(frame), m_collection(new CollectionView(bounds())),
      m_pageview(new CPage(QRectF(0, frame.height() - kCarouselDotsHeight, frame.width(), kCarouselDotsHeight)))
{
    m_collection->setScrollDirection(CollectionView::ScrollDirection::Horizontal);
    m_collection->setItemSize(frame.size());
    m_collection->setMinimumLineSpacing(0);
    m_collection->setMinimumInteritemSpacing(0);
    m_collection->setPagingEnabled(true);
    m_collection->setBackgroundColor(Color::clear());
    m_collection->registerCell(CarouselCell::reuseIdentifier, [] { return new CarouselCell; });
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    addSubview(m_collection);
    addSubview(m_pageview);
}

void CarouselView::setDataArr(const QStringList &addresses)
{
    m_dataArr = addresses;
    m_collection->reloadData();
    setNeedsLayout();
}

QString CarouselView::currentAddress() const
{
    const int n = int(m_dataArr.size());
    if (n == 0 || itemWidth() <= 0)
        return {};
    // Items 0 and n + 1 are the wrap copies of the last and the first picture.
    const int item = qRound(m_collection->contentOffset().x() / itemWidth());
    // The second + n and % n keep the index from going negative. With n = 3, item 0 gives -1, then
    // 2, the last picture; item 4 gives 3, then 0, the first.
    return m_dataArr.at(((item - 1) % n + n) % n);
}

qreal CarouselView::itemWidth() const { return m_collection->bounds().width(); }

void CarouselView::showItem(int item, bool animated)
{
    m_collection->setContentOffset(QPointF(item * itemWidth(), 0), animated);
}

void CarouselView::layoutSubviews()
{
    const int n = int(m_dataArr.size());
    if (n == 0)
        return;
    // The items are laid out first so that the offset of item 1 falls inside the content. A later
    // layout pass also goes back to the first picture, while addNSTimer keeps a timer that already
    // runs.
    m_collection->layoutIfNeeded();
    showItem(1, false);
    m_pageview->setNumberOfPages(n);
    m_pageview->setCurrentPage(0);
    addNSTimer();
}

void CarouselView::addNSTimer()
{
    if (m_time1)
        return;
    m_time1 = new DispatchTimer(kCarouselPeriodMs, true, [this] { nextImage(); }, this);
    m_time1->start();
}

void CarouselView::removeTime()
{
    // The pointer must become null, as addNSTimer starts a new timer only when there is none.
    delete m_time1;
    m_time1 = nullptr;
}

void CarouselView::nextImage()
{
    const int n = int(m_dataArr.size());
    if (n == 0 || itemWidth() <= 0)
        return;
    // Items count from 1 and dots from 0, so the current item number is also the dot of the next
    // picture. With n = 3, item 1 lights dot 1 and scrolls to item 2; item 3 jumps back to item 1
    // without animation and lights dot 0.
    const int a = int(m_collection->contentOffset().x() / itemWidth());
    m_pageview->setCurrentPage(a);
    if (a == n) {
        showItem(1, false);
        m_pageview->setCurrentPage(0);
    } else {
        showItem(a + 1, true);
    }
    m_pageview->gengxinD();
}

int CarouselView::numberOfItems(CollectionView &, int)
{
    return m_dataArr.isEmpty() ? 0 : int(m_dataArr.size()) + 2;
}

CollectionViewCell *CarouselView::cellForItem(CollectionView &collection, const IndexPath &indexPath)
{
    const int n = int(m_dataArr.size());
    const int item = indexPath.row;
    const QString &address = item == 0 ? m_dataArr.last() : item == n + 1 ? m_dataArr.first() : m_dataArr[item - 1];
    // The cast holds because this identifier is registered with a maker of CarouselCell.
    auto *cell = static_cast<CarouselCell *>(collection.dequeueReusableCell(CarouselCell::reuseIdentifier));
    cell->setIcon(address);
    return cell;
}

void CarouselView::didSelectItem(CollectionView &, const IndexPath &indexPath)
{
    if (dele)
        dele->returnSelectItemOfnumber(indexPath.row);
}

void CarouselView::scrollViewWillBeginDragging(ScrollView &) { removeTime(); }

void CarouselView::scrollViewDidEndDragging(ScrollView &, bool willDecelerate)
{
    // Released on an item boundary: it will not decelerate, so it rests now.
    if (!willDecelerate)
        cameToRest();
}

void CarouselView::scrollViewDidEndDecelerating(ScrollView &) { cameToRest(); }

void CarouselView::cameToRest()
{
    addNSTimer();
    const int n = int(m_dataArr.size());
    const qreal w = itemWidth();
    if (n == 0 || w <= 0)
        return;
    // With n = 3 and w = 320, an offset of 1280 is the copy of the first picture and becomes 320,
    // dot 0; an offset of 0 is the copy of the last and becomes 960, dot 2. The offset is read
    // again below because the jump changes it.
    const qreal offset = m_collection->contentOffset().x();
    if (offset >= (n + 1) * w)
        showItem(1, false);
    else if (offset <= 0)
        showItem(n, false);
    m_pageview->setCurrentPage(int(m_collection->contentOffset().x() / w) - 1);
    m_pageview->gengxinD();
}
