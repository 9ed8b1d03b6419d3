/*
 * Maps a touch's window position into a view's coordinates.
 */
#include "platform/views/Touch.h"

#include "platform/views/View.h"

QPointF Touch::locationInView(const View *view) const
{
    return view ? view->convertPointFrom(windowPos, nullptr) : windowPos;
}
