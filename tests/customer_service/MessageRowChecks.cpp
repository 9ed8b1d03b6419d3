/*
 * Judges a chat row by its geometry and its painted pixels. drawnOnItsSide() checks in turn that
 * there is a visible bubble, that it lies on the right side next to the avatar, that it fits in
 * the row, and that it paints something; the first check that does not hold is returned as a
 * failure naming the kind of row. drawsSomething() does the last step by rendering the widget into
 * an image.
 */
#include "tests/customer_service/MessageRowChecks.h"

#include "platform/chatkit/MessageCell.h"
#include "platform/views/ImageView.h"

#include <QImage>
#include <QPixmap>

bool drawsSomething(QWidget &view)
{
    const QImage picture = view.grab().toImage();
    if (picture.isNull())
        return false;
    // The top left pixel is the reference, so a view filled evenly with one colour counts as
    // drawing nothing, whatever the colour.
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

namespace {

// How far from its avatar a bubble may start, in points.
constexpr qreal besideAvatar = 20;

}  // namespace

::testing::AssertionResult drawnOnItsSide(MessageCell &cell)
{
    // The model is dereferenced before anything is checked, so the cell must already have one.
    const std::string row = MessageCell::cellIdentifier(*cell.model()).toStdString();
    MessageBubble *bubble = cell.bubbleView();
    if (!bubble || bubble->isHidden())
        return ::testing::AssertionFailure() << row << ": no bubble";
    const QRectF bounds = cell.bounds();
    const QRectF avatar = cell.avatarView()->frame();
    const QRectF drawn = bubble->frame();
    const bool sent = cell.model()->isSender;
    const bool avatarOnItsSide = sent == (avatar.center().x() > bounds.center().x());
    // Measured between the edges that face each other, so an overlap is negative. A sent row with
    // its avatar at 320 and its bubble ending at 312 has a gap of 8 and passes; 0 and 20 still
    // pass.
    const qreal gap = sent ? avatar.left() - drawn.right() : drawn.left() - avatar.right();
    const bool onItsSide = avatarOnItsSide && gap >= 0 && gap <= besideAvatar;
    if (!onItsSide)
        return ::testing::AssertionFailure() << row << ": avatar at " << avatar.left() << ", bubble from " << drawn.left()
                                             << " to " << drawn.right() << (sent ? ", sent" : ", received");
    if (drawn.isEmpty() || !bounds.contains(drawn))
        return ::testing::AssertionFailure() << row << ": bubble " << drawn.width() << " × " << drawn.height() << " at "
                                             << drawn.top() << " in a row " << bounds.height() << " high";
    if (!drawsSomething(*bubble))
        return ::testing::AssertionFailure() << row << ": the bubble draws nothing";
    return ::testing::AssertionSuccess();
}
