/*
 * Gives a page control its two dot colours, set once at construction.
 */
#include "ui/CPage.h"

#include "platform/views/Color.h"

CPage::CPage(const QRectF &frame, QWidget *parent) : PageControl(frame, parent)
{
    setCurrentPageIndicatorTintColor(Color::rgb(64, 136, 255));
    setPageIndicatorTintColor(Color::rgb(204, 204, 204));
}
