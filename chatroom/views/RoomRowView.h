#pragma once
#include "chatroom/RoomRow.h"
#include "ui/CellView.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Button;
class FaceImageView;
class GifView;
class Label;

// What a tap on a row's parts asks of the room.
struct RoomRowActions {
    std::function<void(const RowAvatar &avatar)> headPressed;
    std::function<void(quint64 rowSerial)> messFailBtnClick;
    std::function<void(quint64 rowSerial)> genTouBtnClick;
};

// The view of one laid-out row: made from the row's frames, it lays
// nothing out itself. A chat bubble's view stands at the row's frame (own
// messages at the right), a notice's spans the width. Its labels, avatar,
// buttons and animations are views of their own; the pictures that only
// draw (bubble, badge, card icon) and the notice's box it draws itself.
//
// A view shows another row of the same shape (reuseIdentifier) by filling
// its parts anew, so a cell keeps its view as the table hands it from row to
// row; its taps act for the row it shows at the time.
class RoomRowView : public CellView {
    Q_OBJECT
public:
    RoomRowView(const RoomRow &row, qreal width, const RoomRowActions &actions);

    // The same for rows whose views have the same parts at that width.
    static QString reuseIdentifier(const RoomRow &row, qreal width);

    quint64 rowSerial() const { return m_serial; }
    // Shows `row`, whose reuseIdentifier at this view's width is this view's.
    void show(const RoomRow &row);

protected:
    void draw(QPainter &painter) override;

private:
    // What decides the views a row is made of.
    struct Shape {
        RoomRow::Kind kind = RoomRow::Kind::Brief;
        bool own = false;
        bool avatar = false;
        bool name = false;
        bool animatedBadge = false;
        qsizetype texts = 0;  // the card's labels or the notice's lines
        qreal width = 0;
        bool operator==(const Shape &) const = default;
    };
    static Shape shapeOf(const RoomRow &row, qreal width);
    static bool isNotice(const RoomRow &row);

    void buildChatBubble();
    void buildNotice();
    Label *addTextLabel();
    void showChatBubble(const RoomRow &row);
    void showNameLabel(const NameLabelLayout &name);
    void showSendState();
    void showNotice(const RoomRow &row);
    // The badge beside a name or in a welcome: drawn, or played by the badge view.
    void showBadge(const QRectF &frame, const GradeBadge &badge);
    // The app's picture `name` (a bubble's stretched) drawn at `frame`.
    void addPicture(const QRectF &frame, const QString &name, bool bubble = false);

    struct Picture {
        QRectF frame;
        QImage image;
        bool scaled;  // the picture itself, drawn to the frame; else drawn at its size
    };

    Shape m_shape;
    RoomRowActions m_actions;
    quint64 m_serial = 0;
    std::optional<RowAvatar> m_avatar;
    QList<Picture> m_pictures;
    std::optional<QRectF> m_box;  // a notice's grey box
    FaceImageView *m_face = nullptr;
    Label *m_name = nullptr;
    GifView *m_badge = nullptr;  // an animated badge
    View *m_textView = nullptr;
    Label *m_textLabel = nullptr;
    GifView *m_gif = nullptr;
    QList<Label *> m_texts;  // the card's labels or the notice's lines
    Button *m_follow = nullptr;
};
