/*
 * Takes the scroll offset as the truth about which page is showing and derives the dots and the
 * next step from it. Two things move the strip: the timer through loopAd(), and the member's
 * finger, whose drag ends in cameToRest(). Both leave the copied end pages by jumping to the real
 * page with the same content. Callers set the items first and then call loadAdDataThenStart(). The
 * timer exists only between startTimerIfNeeded() and stopTimer(), and a null pointer means that
 * none is running.
 */
#include "ui/LoopingStrip.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "ui/WPPageControl.h"

namespace {

constexpr double kLoopStepSeconds = 0.7;
constexpr qreal kLoopDotsHeight = 20;

}  // namespace

LoopingStrip::LoopingStrip(const QRectF &frame, Qt::Orientation axis, double periodSeconds)
    : View(frame), m_axis(axis), m_adScrollView(new ScrollView(bounds())), m_adPageControl(new WPPageControl),
      m_subImgView(new ImageView(bounds())), m_adPeriodTime(periodSeconds)
{
    m_adScrollView->setPagingEnabled(true);
    m_adScrollView->setScrollDelegate(this);
    addSubview(m_adScrollView);
    m_subImgView->setImageNamed(QStringLiteral("placeholder"));
    m_subImgView->setHidden(true);
    addSubview(m_subImgView);
    const QRectF strip = m_adScrollView->frame();
    m_adPageControl->setFrame(QRectF(0, strip.bottom() - kLoopDotsHeight, strip.width(), kLoopDotsHeight));
    m_adPageControl->setCenter(QPointF(bounds().width() / 2, m_adPageControl->center().y()));
    m_adPageControl->setNumberOfPages(1);
    addSubview(m_adPageControl);
}

qreal LoopingStrip::pageLength() const
{
    const QSizeF size = m_adScrollView->bounds().size();
    return m_axis == Qt::Horizontal ? size.width() : size.height();
}

int LoopingStrip::pageAtOffset() const
{
    const QPointF offset = m_adScrollView->contentOffset();
    const qreal along = m_axis == Qt::Horizontal ? offset.x() : offset.y();
    // Rounds down to the page that covers the start of the view: with pages of 300, an offset of
    // 750 gives 2. A strip without size gives 0 instead of dividing by zero.
    return pageLength() > 0 ? int(along / pageLength()) : 0;
}

void LoopingStrip::showPage(int page)
{
    const qreal along = page * pageLength();
    m_adScrollView->setContentOffset(m_axis == Qt::Horizontal ? QPointF(along, 0) : QPointF(0, along));
}

void LoopingStrip::loadAdDataThenStart()
{
    if (m_loaded)
        return;
    // Set before the check for an empty list, so an empty list counts as the one load too: the
    // placeholder appears and later calls return early.
    m_loaded = true;
    const int n = int(m_adDataArray.size());
    if (n == 0) {
        m_subImgView->setHidden(false);
        return;
    }
    const QSizeF page = m_adScrollView->bounds().size();
    auto frameOf = [&](int index) {
        return m_axis == Qt::Horizontal ? QRectF(QPointF(index * page.width(), 0), page)
                                        : QRectF(QPointF(0, index * page.height()), page);
    };
    // Two extra pages for the copies: three items on pages 300 wide need 5 * 300 = 1500.
    m_adScrollView->setContentSize(m_axis == Qt::Horizontal ? QSizeF((n + 2) * page.width(), page.height())
                                                            : QSizeF(page.width(), (n + 2) * page.height()));
    m_adPageControl->setNumberOfPages(n);
    for (int i = 0; i < n; ++i)
        m_adScrollView->addSubview(makePage(m_adDataArray[i], i + 1, frameOf(i + 1)));
    // The copies carry tag 0, so only the real pages have a place in the list. They lie at page 0
    // and page n + 1.
    m_adScrollView->addSubview(makePage(m_adDataArray.last(), 0, frameOf(0)));
    m_adScrollView->addSubview(makePage(m_adDataArray.first(), 0, frameOf(n + 1)));
    // Page 0 is the copy of the last item, so the first real item is on page 1.
    showPage(1);
    startTimerIfNeeded();
}

void LoopingStrip::setDotsFromOffset()
{
    const int n = int(m_adDataArray.size());
    const int p = pageAtOffset();
    // Pages count from 1 with a copy at each end, dots from 0. For three items, pages 0 to 4 give
    // the dots 2, 0, 1, 2, 0.
    m_adPageControl->setCurrentPage(p == 0 ? n - 1 : p == n + 1 ? 0 : p - 1);
}

void LoopingStrip::loopAd()
{
    const int n = int(m_adDataArray.size());
    if (n == 0)
        return;
    setDotsFromOffset();
    const int c = m_adPageControl->currentPage();
    // Dot c stands for page c + 1, so the next page is c + 2. With three items and c = 2 the strip
    // slides to page 4, the copy of the first, and then jumps to page 1. A single item works the
    // same way: page 2, then back to 1.
    Animation::animate(this, kLoopStepSeconds, [this, c] { showPage(c + 2); },
                       [this, c, n](bool) {
                           // Onto the copy of the first item: back to the first.
                           if (c + 1 == n)
                               showPage(1);
                       });
    setDotsFromOffset();
}

void LoopingStrip::adBtnClick(int tag)
{
    if (delegate)
        delegate->adView(*this, tag);
}

void LoopingStrip::scrollViewWillBeginDragging(ScrollView &)
{
    if (m_adAutoplay)
        stopTimer();
}

void LoopingStrip::scrollViewDidEndDragging(ScrollView &, bool willDecelerate)
{
    // Released on a page boundary: it will not decelerate, so it rests now.
    if (!willDecelerate)
        cameToRest();
}

void LoopingStrip::scrollViewDidEndDecelerating(ScrollView &) { cameToRest(); }

void LoopingStrip::cameToRest()
{
    const int n = int(m_adDataArray.size());
    // Swaps a copy for its original: of three items, page 4 becomes page 1 and page 0 becomes page
    // 3. From there the member can drag on in either direction.
    if (n > 0) {
        const int p = pageAtOffset();
        if (p == n + 1)
            showPage(1);
        else if (p == 0)
            showPage(n);
        setDotsFromOffset();
    }
    startTimerIfNeeded();
}

void LoopingStrip::startTimerIfNeeded()
{
    // Callers may call this at any moment, as each condition is checked here. The check for an
    // existing timer keeps it to one at a time.
    if (!m_adAutoplay || m_adLoopTimer || m_adDataArray.isEmpty() || !m_loaded || !isVisible()
        || m_adScrollView->isDragging())
        return;
    // Seconds become milliseconds. The period is read only here, so a new adPeriodTime takes
    // effect when the timer is next made.
    m_adLoopTimer = new DispatchTimer(int(m_adPeriodTime * 1000), true, [this] { loopAd(); }, this);
    m_adLoopTimer->start();
}

void LoopingStrip::stopTimer()
{
    delete m_adLoopTimer;
    // startTimerIfNeeded() tests this pointer, so without the reset the strip would never start
    // again.
    m_adLoopTimer = nullptr;
}

void LoopingStrip::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    startTimerIfNeeded();
}

void LoopingStrip::hideEvent(QHideEvent *event)
{
    stopTimer();
    View::hideEvent(event);
}
