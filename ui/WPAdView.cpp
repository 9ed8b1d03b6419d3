/*
 * Builds the banner's pages for LoopingStrip and receives their touches as delegate, passing the
 * touched page's tag on to adBtnClick.
 */
#include "ui/WPAdView.h"

#include "platform/views/Color.h"

WPAdView::WPAdView(const QRectF &frame, bool isAppStore)
    : LoopingStrip(frame, Qt::Horizontal, 4), m_isAppStore(isAppStore)
{
    adScrollView()->setCornerRadius(5);
    adScrollView()->setClipsToBounds(true);
    adScrollView()->setBorderWidth(1);
    adScrollView()->setBorderColor(Color::rgb(204, 204, 204));
}

View *WPAdView::makePage(const QString &item, int tag, const QRectF &frame)
{
    auto *page = new WPView(frame, item, QStringLiteral("img_banner_loading"), m_isAppStore);
    page->setTag(tag);
    // A page with tag 0 gets no delegate, so touching it reports nothing.
    if (tag != 0)
        page->delegate = this;
    return page;
}

void WPAdView::touchEndView(WPView &view) { adBtnClick(view.tag()); }
