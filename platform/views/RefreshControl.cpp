/*
 * Runs pull-to-refresh above a scroll view's content and load-more below it. Each scroll moves the
 * control along and, during a drag, switches it between Idle and Pulling; a drag that ends in
 * Pulling starts the refresh. The base class holds the states and the order of steps, while header
 * and footer supply direction, distance, position and inset. The inset grows on entering
 * Refreshing and must shrink by the same height on leaving it, so whatever ends a refresh checks
 * the state before giving the room back.
 */
#include "platform/views/RefreshControl.h"

#include "platform/views/ActivityIndicator.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"

namespace {

// The spinner stands this far left of the control's centre.
constexpr qreal kRefreshSpinnerShift = 80;

}  // namespace

// Does not position the control: place is still pure virtual here, so each derived constructor
// calls it last.
RefreshControl::RefreshControl(ScrollView *scrollView, qreal height, Block block)
    : View(QRectF(0, 0, scrollView->bounds().width(), height)),
      m_scrollView(scrollView),
      m_block(std::move(block)),
      m_stateLabel(new Label),
      m_spinner(new ActivityIndicator(ActivityIndicator::Style::Gray))
{
    setUserInteractionEnabled(false);
    m_stateLabel->setFont(Font::system(14));
    m_stateLabel->setTextColor(Color::rgb(90, 90, 90));
    m_stateLabel->setTextAlignment(Qt::AlignHCenter);
    addSubview(m_stateLabel);
    addSubview(m_spinner);
    scrollView->setBounces(true);
    scrollView->setAlwaysBounceVertical(true);
    scrollView->addFixedSubview(this);
    connect(scrollView, &ScrollView::didScroll, this, &RefreshControl::scrolled);
    connect(scrollView, &ScrollView::didEndDragging, this, &RefreshControl::released);
    connect(scrollView, &ScrollView::contentGeometryChanged, this, [this] { place(); });
}

void RefreshControl::setTitle(const QString &title, State state)
{
    m_titles.insert(state, title);
    if (state == m_state)
        m_stateLabel->setText(title);
}

void RefreshControl::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    // The state goes first, so a scroll signal raised by the inset change is not taken for a pull.
    // pulledDistance also counts on the two going together.
    setState(State::Refreshing);
    // With no inset of its own and the offset at -60, a header is pulled by 60: the move below is
    // -1 * (54 - 60) = +6, to -54, where it is just in full view.
    keepRoom(true);
    // Brings the whole control into view, unless a drag holds the content.
    if (!m_scrollView->isDragging())
        m_scrollView->setContentOffset(
            m_scrollView->contentOffset() + QPointF(0, pullSign() * (height() - pulledDistance())), true);
    // Runs last, so a block that calls endRefreshing straight away finds the state and the inset
    // already set.
    if (m_block)
        m_block();
}

void RefreshControl::endRefreshing()
{
    // Only Refreshing has taken room; giving it back from another state would eat into the scroll
    // view's own inset. The state is still Refreshing during this step, so scrolled does no more
    // than place the control.
    if (m_state == State::Refreshing)
        keepRoom(false);
    setState(State::Idle);
    // Springs back from the room that was given back, unless a drag holds the content.
    if (!m_scrollView->isDragging())
        m_scrollView->setContentOffset(m_scrollView->contentOffset(), true);
}

void RefreshControl::setState(State state)
{
    // scrolled asks for a state on every move of a drag; stateDidChange runs only when it really
    // differs.
    if (state == m_state)
        return;
    const State previous = m_state;
    m_state = state;
    stateDidChange(previous);
}

void RefreshControl::stateDidChange(State)
{
    // A state without a title, such as NoMoreData on a header, shows an empty text.
    m_stateLabel->setText(m_titles.value(m_state));
    if (m_state == State::Refreshing)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
}

void RefreshControl::layoutSubviews()
{
    m_stateLabel->setFrame(bounds());
    const QSizeF spin = m_spinner->bounds().size();
    m_spinner->setFrame(QRectF(QPointF(bounds().width() / 2 - kRefreshSpinnerShift - spin.width() / 2,
                                       (bounds().height() - spin.height()) / 2),
                               spin));
}

void RefreshControl::scrolled()
{
    place();
    // Scrolling without a drag, such as a spring back, leaves the state alone, so Pulling lasts
    // until released reads it.
    if (m_state == State::Refreshing || m_state == State::NoMoreData || !m_scrollView->isDragging())
        return;
    setState(pulledDistance() >= height() ? State::Pulling : State::Idle);
}

void RefreshControl::released()
{
    if (m_state == State::Pulling)
        beginRefreshing();
}

// `height` in the derived classes is their own constant and hides the view's height() that the
// base class uses.
RefreshHeader::RefreshHeader(ScrollView *scrollView, Block block)
    : RefreshControl(scrollView, height, std::move(block))
{
    setTitle(QStringLiteral("下拉刷新"), State::Idle);
    setTitle(QStringLiteral("释放立即刷新"), State::Pulling);
    setTitle(QStringLiteral("正在刷新..."), State::Refreshing);
    place();
}

qreal RefreshHeader::pullSign() const { return -1; }

qreal RefreshHeader::pulledDistance() const
{
    // While refreshing, the inset includes the control's own height, which is taken off to find
    // the true resting edge. With an inset of 64, an offset of -118 is a pull of 118 - 64 = 54,
    // just enough for Pulling.
    const qreal restingTop = scrollView()->contentInset().top() - (isRefreshing() ? height : 0);
    return -scrollView()->contentOffset().y() - restingTop;
}

void RefreshHeader::place()
{
    setFrame(QRectF(0, -scrollView()->contentOffset().y() - height, scrollView()->bounds().width(), height));
}

void RefreshHeader::keepRoom(bool keep)
{
    QMarginsF inset = scrollView()->contentInset();
    // Added to the present inset, not set outright, so room that others have reserved stays.
    inset.setTop(inset.top() + (keep ? height : -height));
    scrollView()->setContentInset(inset);
}

RefreshFooter::RefreshFooter(ScrollView *scrollView, Block block)
    : RefreshControl(scrollView, height, std::move(block))
{
    setTitle(QStringLiteral("上拉加载更多"), State::Idle);
    setTitle(QStringLiteral("释放立即加载"), State::Pulling);
    setTitle(QStringLiteral("正在加载..."), State::Refreshing);
    setTitle(QStringLiteral("没有更多数据了"), State::NoMoreData);
    place();
}

// Ends like endRefreshing but in NoMoreData, a state scrolled does not leave, so further drags
// load nothing.
void RefreshFooter::endRefreshingWithNoMoreData()
{
    if (isRefreshing())
        keepRoom(false);
    setState(State::NoMoreData);
    if (!scrollView()->isDragging())
        scrollView()->setContentOffset(scrollView()->contentOffset(), true);
}

void RefreshFooter::resetNoMoreData()
{
    // A refresh that is running is left alone, since going to Idle here would skip giving its room
    // back.
    if (state() == State::NoMoreData)
        setState(State::Idle);
}

qreal RefreshFooter::pullSign() const { return 1; }

qreal RefreshFooter::pulledDistance() const
{
    // Below any control height, so a drag over empty content never reaches Pulling.
    if (scrollView()->contentSize().height() <= 0)
        return -1;
    // With a maximum offset of 400 at rest, an offset of 444 is a pull of 44, the full height. For
    // content shorter than the view the minimum offset takes over as the resting place, so the
    // pull is measured from there.
    const qreal restingMost = scrollView()->maximumContentOffset().y() - (isRefreshing() ? height : 0);
    return scrollView()->contentOffset().y() - qMax(restingMost, scrollView()->minimumContentOffset().y());
}

void RefreshFooter::place()
{
    const ScrollView *scroll = scrollView();
    setFrame(QRectF(0, scroll->contentSize().height() - scroll->contentOffset().y(), scroll->bounds().width(),
                    height));
    setHidden(scroll->contentSize().height() <= 0);
}

void RefreshFooter::keepRoom(bool keep)
{
    QMarginsF inset = scrollView()->contentInset();
    inset.setBottom(inset.bottom() + (keep ? height : -height));
    scrollView()->setContentInset(inset);
}
