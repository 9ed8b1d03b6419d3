/*
 * Lays out one table row as two room buttons with their labels, sized from the screen width alone.
 * The constructor tags the six views, and button, peopleLabel and nameLabel find them again by
 * those tags, which is how the table's data source fills, hides and wires either side when a cell
 * is used for a row.
 */
#include "lobby/HouseListCell.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

namespace {

constexpr qreal kRoomLabelHeight = 15;

qreal roomButtonWidth() { return (Screen::width() - 16) / 2; }

// The people label's top below the button's top, and the name label's bottom above its bottom.
qreal peopleTop() { return Screen::width() == 320 ? 20 : Screen::width() == 375 ? 22 : 25; }
// The widths are matched exactly; others take the last value. At 320 a button is 204 high, so the
// name label runs from 167 to 182.
qreal nameBottomGap() { return Screen::width() == 320 ? 22 : Screen::width() == 375 ? 28 : 32; }

Label *roomLabel(const QRectF &frame, qreal size, const QString &placeholder, int tag)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(size));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Color::white());
    label->setText(placeholder);
    label->setTag(tag);
    return label;
}

}  // namespace

const QString &HouseListCell::identifier()
{
    static const QString cell = QStringLiteral("CELL");
    return cell;
}

qreal HouseListCell::rowHeight() { return roomButtonWidth() * 51 / 38; }

HouseListCell::HouseListCell(QWidget *parent) : TableViewCell(identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    const qreal width = roomButtonWidth();
    const qreal height = rowHeight();
    for (int i = 0; i < 2; ++i) {
        // At a width of 320 the buttons are 152 wide: the left spans 8 to 160, the right 160 to
        // 312, leaving 8 points at either side.
        auto *room = new Button(QRectF(8 + i * width, 0, width, height));
        room->setTag(buttonTag + i);
        addSubview(room);
        room->addSubview(roomLabel(QRectF(0, peopleTop(), width, kRoomLabelHeight), 13,
                                   QStringLiteral("3455623人"), peopleTag + i));
        room->addSubview(roomLabel(QRectF(0, height - nameBottomGap() - kRoomLabelHeight, width, kRoomLabelHeight),
                                   16, QStringLiteral("人间"), nameTag + i));
    }
    // Looked up after the loop, once the right-hand views exist.
    houseBtn = button(1);
    housePeople = peopleLabel(1);
    houseName = nameLabel(1);
}

Button *HouseListCell::button(int side)
{
    return qobject_cast<Button *>(viewWithTag(buttonTag + side));
}

Label *HouseListCell::peopleLabel(int side)
{
    return qobject_cast<Label *>(viewWithTag(peopleTag + side));
}

Label *HouseListCell::nameLabel(int side)
{
    return qobject_cast<Label *>(viewWithTag(nameTag + side));
}
