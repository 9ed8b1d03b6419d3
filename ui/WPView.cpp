/*
 * Fills itself with one picture, cropped to keep its proportions, and passes finished touches to
 * its delegate.
 */
#include "ui/WPView.h"

#include "Common/GetIPUtil.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"

#include <QUrl>

WPView::WPView(const QRectF &frame, const QString &picture, const QString &placeholder, bool isAppStore)
    : View(frame), m_imgView(new ImageView(bounds()))
{
    m_imgView->setContentMode(ImageView::ContentMode::AspectFill);
    m_imgView->setClipsToBounds(true);
    addSubview(m_imgView);
    m_imgView->setImageNamed(picture);
    // The two parts are joined without a separator, so the slash must come from one of them.
    if (!isAppStore)
        m_imgView->setImageUrl(QUrl(QStringLiteral("%1%2").arg(GetIPUtil::getImgIP(), picture)),
                               Images::named(placeholder));
}

void WPView::touchEnded(const Touch &touch)
{
    // A finger lifted outside the page does not count.
    if (delegate && pointInside(touch.locationInView(this)))
        delegate->touchEndView(*this);
}
