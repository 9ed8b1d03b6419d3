/*
 * Shows one row of the message list, partly with child views and partly with pictures it paints
 * itself. The constructor builds the child views that the row's shape calls for, and show() fills
 * them; a reused view only goes through show() again, with a row of the same shape. While it runs,
 * show() collects the still pictures and the notice box, which draw() paints later. Text, avatars,
 * animations and buttons are child views. reuseIdentifier() spells out the shape, so views under
 * one identifier are interchangeable.
 */
#include "chatroom/views/RoomRowView.h"

#include "chatroom/views/FaceImageView.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/GifView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TapGesture.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QtMath>

namespace {

constexpr qreal rowNoticePointSize = 13;
constexpr qreal noticeCornerRadius = 5;
constexpr int rowTextViewTag = 1;
constexpr int rowGifViewTag = 3000;

const QColor &noticeTextColor()
{
    static const QColor color = Color::rgb(51, 51, 51);
    return color;
}

const QColor &noticeHighlightColor()
{
    static const QColor color = Color::rgb(59, 133, 255);
    return color;
}

const QColor &noticeBoxColor()
{
    static const QColor color = Color::rgb(205, 206, 210);
    return color;
}

// The app's picture `name`, a bubble's stretched between a left cap of 25 and a top cap of 14 points.
QImage picture(const QString &name, bool bubble)
{
    return bubble ? Images::stretchable(name, 25, 14) : Images::named(name);
}

// Pictures drawn at their size are kept up to this many bytes in all, and only
// one of at most this many is drawn ahead: a bubble as tall as a long text is
// drawn where it shows instead.
constexpr qsizetype drawnPicturesBytes = 8 << 20;
// At four bytes a pixel this allows 131,072 pixels, such as 512 by 256, so the cache has room for
// at least 16 pictures of the largest size.
constexpr qsizetype drawnPictureBytes = 512 << 10;

// The picture `name` drawn at `size`: drawn once for every row that shows it at that size, so that a
// row's paint copies it rather than scaling it (nine times, for a bubble). Null when it is too big.
QImage pictureAt(const QString &name, bool bubble, const QSizeF &size, qreal pixelRatio)
{
    // Rounded up so that a fractional edge is not cut off: 33.4 by 20 points at a ratio of 2 gives
    // 67 by 40 pixels, or 10,720 bytes.
    const QSize pixels(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
    if (qsizetype(pixels.width()) * pixels.height() * 4 > drawnPictureBytes)
        return {};
    // Shared by the rows and not locked, so this function belongs on the GUI thread. Beyond its
    // limit the cache deletes the pictures used least recently.
    static QCache<QString, QImage> drawn(drawnPicturesBytes);
    // The key names everything that changes the pixels. A new input to the drawing must be added
    // here, or rows would get each other's pictures.
    const QString key = QStringLiteral("%1 %2 %3x%4@%5")
                            .arg(name)
                            .arg(int(bubble))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(pixelRatio);
    // The cache may delete its entry at a later insert, so callers get a QImage of their own,
    // which shares the pixels.
    if (const QImage *found = drawn.object(key))
        return *found;
    const QImage source = picture(name, bubble);
    // A missing picture is not cached; it is looked up again at the next request.
    if (source.isNull())
        return source;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in points, so `size` below needs no scaling.
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage starts with undefined pixels, and the parts the picture leaves clear would show
    // them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    Images::draw(painter, QRectF(QPointF(0, 0), size), source);
    // Painting ends before the copy is made, so the cached image and the returned one can share
    // their pixels.
    painter.end();
    drawn.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

AttributedString highlighted(const RowText &text, qreal pointSize)
{
    AttributedString result(text.text, {.font = Font::system(pointSize), .foregroundColor = noticeTextColor()});
    for (const auto &[start, length] : text.highlights)
        result.addAttributes({start, length}, {.foregroundColor = noticeHighlightColor()});
    return result;
}

// The whole pixels a part's frame covers, as a view of its own would stand on them.
QRectF onPixels(const QRectF &frame)
{
    // The edges are rounded, not the size, so frames that touch still touch. A frame from 10.4 to
    // 30.7 becomes 10 to 31, which is 21 wide, though its width of 20.3 would round to 20.
    const QPointF topLeft(qRound(frame.left()), qRound(frame.top()));
    return QRectF(topLeft, QPointF(qRound(frame.right()), qRound(frame.bottom())));
}

}  // namespace

// Gathers what decides which child views are built. Anything new that the build functions depend
// on has to go into Shape and into reuseIdentifier(), or a row could be given a view that lacks
// its parts.
RoomRowView::Shape RoomRowView::shapeOf(const RoomRow &row, qreal width)
{
    const GradeBadge &badge = row.name ? row.name->badgeContent : row.badgeContent;
    Shape shape;
    shape.kind = row.kind;
    shape.own = row.own;
    shape.avatar = row.avatar.has_value();
    shape.name = row.name.has_value();
    shape.animatedBadge = badge.kind == GradeBadge::Kind::Gif;
    // The number of labels to build: one for each notice line or card text, none for other rows.
    // The notice test comes first, so a row without an avatar counts its lines even if its kind is
    // BetCard.
    shape.texts = isNotice(row) ? row.lines.size() : row.kind == RoomRow::Kind::BetCard ? row.card.size() : 0;
    shape.width = width;
    return shape;
}

QString RoomRowView::reuseIdentifier(const RoomRow &row, qreal width)
{
    // A row of kind K that is not the member's own, with avatar and name, no animated badge, five
    // card texts and a width of 375 gives "room row K 0110 5 375".
    const Shape shape = shapeOf(row, width);
    return QStringLiteral("room row %1 %2%3%4%5 %6 %7")
        .arg(int(shape.kind))
        .arg(int(shape.own))
        .arg(int(shape.avatar))
        .arg(int(shape.name))
        .arg(int(shape.animatedBadge))
        .arg(shape.texts)
        .arg(shape.width);
}

// Notice boxes are placed across the whole width; bubbles at the row's frame.
bool RoomRowView::isNotice(const RoomRow &row) { return !row.avatar && row.kind != RoomRow::Kind::Gif; }

// The build functions read m_shape and never the row, so what they make suits every row of that
// shape. show() then repeats the isNotice() test, whose answer depends on the kind and the avatar
// alone, both part of the shape.
RoomRowView::RoomRowView(const RoomRow &row, qreal width, const RoomRowActions &actions)
    : m_shape(shapeOf(row, width)), m_actions(actions)
{
    setBackgroundColor(Color::clear());
    if (isNotice(row))
        buildNotice();
    else
        buildChatBubble();
    show(row);
}

void RoomRowView::buildChatBubble()
{
    if (m_shape.avatar) {
        m_face = new FaceImageView;
        m_face->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) {
            // m_avatar is read at the tap, not when the view is built, so a reused view reports
            // the sender it shows now. The buttons below read m_serial in the same way.
            if (m_actions.headPressed && m_avatar)
                m_actions.headPressed(*m_avatar);
        }));
        addSubview(m_face);
    }
    if (m_shape.name) {
        m_name = new Label;
        m_name->setFont(Font::system(11));
        m_name->setTextColor(Color::rgb(161, 161, 161));
        addSubview(m_name);
    }
    // Only an animated badge needs a view of its own; showBadge() has a still one painted with the
    // row.
    if (m_shape.animatedBadge) {
        m_badge = new GifView;
        addSubview(m_badge);
    }
    switch (m_shape.kind) {
    case RoomRow::Kind::Text:
    case RoomRow::Kind::SystemBubble:
        m_textView = new View;
        m_textView->setTag(rowTextViewTag);
        m_textView->setBackgroundColor(Color::clear());
        m_textLabel = new Label;
        m_textLabel->setNumberOfLines(0);
        m_textLabel->setLineBreakMode(Label::LineBreak::CharWrap);
        m_textView->addSubview(m_textLabel);
        addSubview(m_textView);
        // Only the member's own messages have a send state to show.
        if (m_shape.own) {
            messFailBtn = new Button;
            messFailBtn->setBackgroundImage(Images::named(QStringLiteral("img_cjf_weifasong")));
            messFailBtn->setAction([this] {
                if (m_actions.messFailBtnClick)
                    m_actions.messFailBtnClick(m_serial);
            });
            addSubview(messFailBtn);
            messActivityIndicator = new ActivityIndicator(ActivityIndicator::Style::White);
            messActivityIndicator->setColor(Color::rgb(205, 205, 205));
            messActivityIndicator->setHidesWhenStopped(true);
            addSubview(messActivityIndicator);
        }
        break;
    case RoomRow::Kind::BetCard:
        for (qsizetype i = 0; i < m_shape.texts; ++i) {
            Label *label = addTextLabel();
            label->setFont(Font::system(13));
            label->setTextColor(Color::white());
        }
        // The whole card follows the bet.
        m_follow = new Button;
        m_follow->setAction([this] {
            if (m_actions.genTouBtnClick)
                m_actions.genTouBtnClick(m_serial);
        });
        // Added after the labels, so it lies over them and takes taps anywhere on the card.
        addSubview(m_follow);
        break;
    case RoomRow::Kind::Gif:
        m_gif = new GifView;
        m_gif->setTag(rowGifViewTag);
        addSubview(m_gif);
        break;
    default:
        break;
    }
}

void RoomRowView::buildNotice()
{
    for (qsizetype i = 0; i < m_shape.texts; ++i) {
        Label *label = addTextLabel();
        if (m_shape.kind == RoomRow::Kind::Brief || m_shape.kind == RoomRow::Kind::BetsNotice) {
            label->setNumberOfLines(0);
            label->setLineSpacing(3);
        }
        // The welcome's first line is its centred "欢迎".
        if (m_shape.kind == RoomRow::Kind::Welcome && i == 0)
            label->setTextAlignment(Qt::AlignCenter);
    }
    if (m_shape.animatedBadge) {
        m_badge = new GifView;
        addSubview(m_badge);
    }
}

Label *RoomRowView::addTextLabel()
{
    auto *label = new Label;
    addSubview(label);
    // Labels are kept in the order they are made; the show functions match them by index with the
    // row's texts.
    m_texts.append(label);
    return label;
}

void RoomRowView::show(const RoomRow &row)
{
    // The shape says which child pointers are set, and the code below uses them on the strength of
    // it. A row of another shape could reach a null view, and release builds drop this check.
    Q_ASSERT(shapeOf(row, m_shape.width) == m_shape);
    m_serial = row.serial;
    messageTime = row.messageTime;
    isSendMessFail = row.isSendMessFail;
    isStartActivityIndicator = row.isStartActivityIndicator;
    // addPicture() only appends, so without this a reused view would still paint the last row's
    // pictures.
    m_pictures.clear();
    m_box.reset();
    if (isNotice(row)) {
        setFrame(QRectF(0, 0, m_shape.width, row.height()));
        showNotice(row);
    } else {
        setFrame(row.frame);
        showChatBubble(row);
    }
    // The box and the pictures are not views, so new ones appear only once the row is painted
    // again.
    update();
}

void RoomRowView::showChatBubble(const RoomRow &row)
{
    // draw() paints in the order of adding, so the bubble goes first and the card icon and badge
    // land on top of it.
    if (!row.bubbleImage.isEmpty())
        addPicture(row.bubble, row.bubbleImage, true);
    m_avatar = row.avatar;
    if (m_face) {
        // m_face exists only for shapes with an avatar, so the row has one here.
        const RowAvatar &avatar = *row.avatar;
        m_face->setFrame(avatar.frame);
        m_face->userMemberID = avatar.userMemberID;
        m_face->nickNameStr = avatar.nickNameStr;
        m_face->faceUrlStr = avatar.faceUrlStr;
        m_face->userAccount = avatar.userAccount;
        const QImage placeholder = Images::named(avatar.placeholder);
        // Without an address the placeholder has to be set as the picture, or a reused view would
        // keep the last sender's face.
        if (avatar.pictureUrl.isEmpty())
            m_face->setImage(placeholder);
        else
            m_face->setImageUrl(QUrl(avatar.pictureUrl), placeholder);
    }
    if (row.name)
        showNameLabel(*row.name);
    switch (row.kind) {
    case RoomRow::Kind::Text:
    case RoomRow::Kind::SystemBubble:
        m_textView->setFrame(row.content);
        m_textLabel->setFrame(row.text.frame);
        m_textLabel->setAttributedText(row.shownText, row.shownLayout);
        if (row.own) {
            messFailBtn->setFrame(row.failButton);
            // The spinner and the fail button share one spot beside the bubble.
            messActivityIndicator->setCenter(row.failButton.center());
            showSendState();
        }
        break;
    case RoomRow::Kind::BetCard: {
        // The card's parts are placed inside its bubble.
        const QPointF card = row.bubble.topLeft();
        // Card frames count from the bubble's corner, but the row paints the icon in its own
        // coordinates. With the bubble at (60, 10), an icon at (8, 6) goes to (68, 16).
        addPicture(row.cardIcon.translated(card), QStringLiteral("fj-biao"));
        for (qsizetype i = 0; i < m_texts.size(); ++i) {
            const RowText &text = row.card.at(i);
            m_texts.at(i)->setFrame(text.frame.translated(card));
            m_texts.at(i)->setText(text.text);
        }
        m_follow->setFrame(row.bubble);
        break;
    }
    case RoomRow::Kind::Gif:
        m_gif->setFrame(row.content);
        m_gif->setGifNamed(row.gifName);
        m_gif->startAnimating();
        break;
    default:
        break;
    }
}

void RoomRowView::showNameLabel(const NameLabelLayout &name)
{
    m_name->setFrame(name.label.frame);
    m_name->setText(name.label.text);
    m_name->setTextAlignment(name.alignRight ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    showBadge(name.badge, name.badgeContent);
}

// Works from the view's own flags, not the row, so show() must copy them before it gets here.
void RoomRowView::showSendState()
{
    messFailBtn->setHidden(!isSendMessFail);
    if (isStartActivityIndicator)
        messActivityIndicator->startAnimating();
    else
        messActivityIndicator->stopAnimating();
}

void RoomRowView::showNotice(const RoomRow &row)
{
    m_box = row.box;
    // Line and badge frames count from the box's corner and are moved by it into the row's
    // coordinates.
    const QPointF box = row.box.topLeft();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const RowText &text = row.lines.at(i);
        m_texts.at(i)->setFrame(text.frame.translated(box));
        m_texts.at(i)->setAttributedText(highlighted(text, rowNoticePointSize));
    }
    if (row.kind == RoomRow::Kind::Welcome)
        showBadge(row.badge.translated(box), row.badgeContent);
}

// Expects a frame in the row's coordinates. An animated badge goes to its view, a still one joins
// the painted pictures, and any other kind shows nothing.
void RoomRowView::showBadge(const QRectF &frame, const GradeBadge &badge)
{
    if (m_badge) {
        m_badge->setFrame(frame);
        m_badge->setGifNamed(badge.name);
        m_badge->startAnimating();
    } else if (badge.kind == GradeBadge::Kind::Image) {
        addPicture(frame, badge.name);
    }
}

void RoomRowView::addPicture(const QRectF &frame, const QString &name, bool bubble)
{
    const QImage drawn = pictureAt(name, bubble, frame.size(), devicePixelRatioF());
    if (!drawn.isNull()) {
        m_pictures.append({frame, drawn, false});
        return;
    }
    // pictureAt() returns null both for a picture that is too big and for one that is missing.
    // Looking it up again tells them apart: a big one is kept to be scaled at each paint, a
    // missing one is left out.
    const QImage source = picture(name, bubble);
    if (!source.isNull())
        m_pictures.append({frame, source, true});
}

void RoomRowView::draw(QPainter &painter)
{
    // Painted before the pictures, so that a welcome's badge stays visible on the box.
    if (m_box) {
        QPainterPath box;
        box.addRoundedRect(onPixels(*m_box), noticeCornerRadius, noticeCornerRadius);
        painter.fillPath(box, noticeBoxColor());
    }
    // Each picture lands on the pixels a view of its own would cover.
    for (const Picture &picture : m_pictures) {
        const QRectF pixels = onPixels(picture.frame);
        // A ready-drawn picture can be a pixel larger than its place, since its size was rounded
        // up. At a ratio of 1, a frame from 10 to 30.3 has a picture 21 wide but covers only 20,
        // and the clip cuts the extra column.
        painter.setClipRect(pixels);
        if (picture.scaled)
            Images::draw(painter, picture.frame, picture.image);
        else
            painter.drawImage(pixels.topLeft(), picture.image);
    }
    // Lifted so that later painting with the same painter is not confined to the last picture.
    painter.setClipping(false);
}
