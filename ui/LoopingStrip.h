#pragma once
#include "platform/views/ScrollView.h"
#include "platform/views/View.h"

#include <QStringList>

class DispatchTimer;
class ImageView;
class WPPageControl;

// Told which page of a banner the member tapped.
class WPAdViewDelagate {
public:
    virtual ~WPAdViewDelagate() = default;
    // `num` is the tapped picture's place in the list, 1 to n.
    virtual void adView(View &adView, int num) = 0;
};

// The mechanism of the banner and the title cycle: n items on n + 2 pages
// of a paging strip (a copy of the last item first, a copy of the first
// last), moved on by one page every period and jumped back over the copies
// without a visible step. The timer runs only while the strip is on screen
// and not being dragged.
class LoopingStrip : public View, protected ScrollViewDelegate {
    Q_OBJECT
public:
    ScrollView *adScrollView() const { return m_adScrollView; }
    WPPageControl *adPageControl() const { return m_adPageControl; }
    DispatchTimer *adLoopTimer() const { return m_adLoopTimer; }
    ImageView *subImgView() const { return m_subImgView; }
    QStringList adDataArray() const { return m_adDataArray; }
    void setAdDataArray(const QStringList &items) { m_adDataArray = items; }
    double adPeriodTime() const { return m_adPeriodTime; }
    void setAdPeriodTime(double seconds) { m_adPeriodTime = seconds; }
    bool adAutoplay() const { return m_adAutoplay; }
    void setAdAutoplay(bool autoplay) { m_adAutoplay = autoplay; }

    // Not owned.
    WPAdViewDelagate *delegate = nullptr;

    // Builds the pages of adDataArray (once) and starts the timer.
    void loadAdDataThenStart();
    // One period: on to the next page.
    void loopAd();
    // Reports the page of `tag` to the delegate.
    void adBtnClick(int tag);

protected:
    LoopingStrip(const QRectF &frame, Qt::Orientation axis, double periodSeconds);
    // The page showing `item`; `tag` is its place 1 to n, 0 for a copy.
    virtual View *makePage(const QString &item, int tag, const QRectF &frame) = 0;

    void scrollViewWillBeginDragging(ScrollView &scrollView) override;
    void scrollViewDidEndDragging(ScrollView &scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView &scrollView) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal pageLength() const;
    int pageAtOffset() const;
    // Moves the strip to `page` at once.
    void showPage(int page);
    // The dots for the page the strip stands on.
    void setDotsFromOffset();
    void cameToRest();
    void startTimerIfNeeded();
    void stopTimer();

    Qt::Orientation m_axis;
    ScrollView *m_adScrollView;
    WPPageControl *m_adPageControl;
    ImageView *m_subImgView;
    DispatchTimer *m_adLoopTimer = nullptr;
    QStringList m_adDataArray;
    double m_adPeriodTime;
    bool m_adAutoplay = true;
    bool m_loaded = false;
};
