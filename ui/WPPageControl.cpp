/*
 * Only sets the two dot colours; paging itself is left to PageControl.
 */
#include "ui/WPPageControl.h"

#include "platform/views/Color.h"

WPPageControl::WPPageControl(const QRectF &frame, QWidget *parent) : PageControl(frame, parent)
{
    setCurrentPageIndicatorTintColor(Color::rgb(59, 133, 255));
    setPageIndicatorTintColor(Color::rgb(197, 197, 197));
}
