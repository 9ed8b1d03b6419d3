/*
 * Builds and measures the bubbles for pictures, videos, big emojis, places, voice clips and files.
 * makeMedia chooses the class and mediaSize the size, both by kind; a kind that a switch does not
 * name gets the picture default there, so the two switches should be changed together.
 * modelChanged fills a bubble and layoutSubviews places its parts. Because rows are reused,
 * modelChanged must also undo what the last message left, such as a running voice timer.
 * Thumbnails come from a shared cache or later through a callback, which checks that the bubble
 * still shows the same message.
 */
#include "platform/chatkit/Bubbles.h"
#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/core/WebAddress.h"
#include "platform/core/Dispatch.h"
#include "platform/outside/PictureThumbnails.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kPictureSide = 120;
constexpr qreal kEmojiSide = 100;
constexpr QSizeF kLocationSize(200, 120);
constexpr QSizeF kFileSize(220, 64);
constexpr qreal kVoiceHeight = 40;
constexpr qreal kVoiceMinWidth = 70;
constexpr int kVoiceFrameMs = 300;

// A big emoji's picture from its address, or the failed-picture image.
void showEmoji(ImageView *view, const ChatMessageModel &model)
{
    const QImage failed = Images::named(model.failImageName);
    const QUrl url(bubbles::msgtype(model, QStringLiteral("customMagicEmoji")).value(QStringLiteral("url")).toString());
    // The failed-picture image is used in both cases: as the fallback for a web address that does
    // not load, and at once when the address is no web address.
    if (isWebAddress(url))
        view->setImageUrl(url, failed);
    else
        view->setImage(failed);
}

// An image, a video's first frame with a play mark, or a big emoji. A picture
// on this device shows as its thumbnail, made on a worker the first time; the
// failed-picture image when it is no picture.
class PictureBubble : public MessageBubble {
public:
    explicit PictureBubble(BubbleKind kind) : m_kind(kind), m_picture(new ImageView)
    {
        m_picture->setContentMode(ImageView::ContentMode::AspectFill);
        m_picture->setClipsToBounds(true);
        m_picture->setCornerRadius(6);
        m_picture->setBackgroundColor(Color::rgb(220, 220, 220));
        addSubview(m_picture);
    }

protected:
    void modelChanged() override
    {
        // A big emoji comes from the network by its address, so it skips the thumbnail path and
        // leaves m_shownId untouched.
        if (m_kind == BubbleKind::BigEmoji)
            return showEmoji(m_picture, *model());
        showThumbnail();
    }
    void layoutSubviews() override { m_picture->setFrame(bounds()); }
    // The picture is its own bubble.
    void draw(QPainter &) override {}

private:
    void showThumbnail()
    {
        const ChatMessageModel &shown = *model();
        const QString id = shown.message.messageId;
        // Set before the cache is asked. If the new message's thumbnail is cached, a load still
        // running for the previous message must find a different id here, or it would replace the
        // right picture.
        m_shownId = id;
        if (const QImage thumbnail = PictureThumbnails::shared().cached(id); !thumbnail.isNull())
            return m_picture->setImage(thumbnail);
        // Grey until the thumbnail is there.
        m_picture->setImage({});
        // The callback may run after the model has changed, so the id and the failed-picture name
        // are captured by value. If the row went from message A to message B meanwhile, A's
        // callback finds B in m_shownId and does nothing.
        PictureThumbnails::shared().load(
            id, {shown.thumbnailLocalPath, shown.fileLocalPath}, this,
            [this, id, failed = shown.failImageName](const QImage &thumbnail) {
                // A row reused meanwhile for another message keeps that one's picture.
                if (m_shownId == id)
                    m_picture->setImage(thumbnail.isNull() ? Images::named(failed) : thumbnail);
            });
    }

    BubbleKind m_kind;
    ImageView *m_picture;
    QString m_shownId;
};

// A triangle in a dark circle, over a video's picture.
class PlayMark : public View {
public:
    // Touches are left to the bubble underneath, so a tap on the mark counts as a tap on the
    // video.
    PlayMark() { setUserInteractionEnabled(false); }

protected:
    void draw(QPainter &painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is 2 wide and is centred on the outline, so an inset of 1 keeps the whole ring
        // inside the bounds.
        const QRectF circle = bounds().adjusted(1, 1, -1, -1);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawEllipse(circle);
        const QPointF c = circle.center();
        // In a 40-point mark the circle is 38 across and r is 9.5: the triangle reaches 6.65
        // points left and 9.5 right of the centre, and 9.5 up and down.
        const qreal r = circle.width() / 4;
        QPainterPath triangle;
        triangle.moveTo(c + QPointF(-r * 0.7, -r));
        triangle.lineTo(c + QPointF(r, 0));
        triangle.lineTo(c + QPointF(-r * 0.7, r));
        triangle.closeSubpath();
        painter.fillPath(triangle, Qt::white);
    }
};

class VideoBubble : public PictureBubble {
public:
    // The base constructor has already added the picture, so the mark is added after it and lies
    // on top.
    VideoBubble() : PictureBubble(BubbleKind::Video), m_mark(new PlayMark) { addSubview(m_mark); }

protected:
    void layoutSubviews() override
    {
        PictureBubble::layoutSubviews();
        // On a 120-point picture the mark's corner is at (40, 40).
        m_mark->setFrame(QRectF(bounds().center() - QPointF(20, 20), QSizeF(40, 40)));
    }

private:
    PlayMark *m_mark;
};

// A place: a map-coloured card with the address along its foot.
class LocationBubble : public MessageBubble {
public:
    LocationBubble() : m_address(bubbles::label(12, Qt::white, 2))
    {
        addSubview(m_address);
        setClipsToBounds(true);
        setCornerRadius(6);
    }

protected:
    void modelChanged() override { m_address->setText(model()->message.body.address); }
    void layoutSubviews() override { m_address->setFrame(addressStrip().adjusted(8, 0, -8, 0)); }
    void draw(QPainter &painter) override
    {
        painter.fillRect(bounds(), Color::rgb(214, 232, 205));
        painter.setPen(QPen(Color::rgb(255, 255, 255), 6));
        painter.drawLine(QPointF(0, 30), QPointF(bounds().width(), 60));
        painter.drawLine(QPointF(70, 0), QPointF(110, bounds().height()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::rgb(230, 60, 50));
        painter.drawEllipse(QPointF(bounds().width() / 2, 40), 9, 9);
        // Painted last, so that the dark strip covers the roads and gives the white address a
        // background.
        painter.fillRect(addressStrip(), QColor(0, 0, 0, 120));
    }

private:
    // Shared by the label's layout and the painting, so the text stays on the strip. In a card 120
    // high it starts at 86.
    QRectF addressStrip() const { return QRectF(0, bounds().height() - 34, bounds().width(), 34); }

    Label *m_address;
};

// A voice clip: its wave frames (animated while it plays) and its length.
class VoiceBubble : public MessageBubble {
public:
    VoiceBubble()
        : m_wave(new ImageView), m_length(bubbles::label(13, Color::rgb(90, 90, 90))),
          m_timer(new DispatchTimer(kVoiceFrameMs, true, [this] { nextFrame(); }, this))
    {
        m_wave->setContentMode(ImageView::ContentMode::AspectFit);
        addSubview(m_wave);
        addSubview(m_length);
    }

protected:
    void modelChanged() override
    {
        m_length->setText(QStringLiteral("%1''").arg(model()->message.body.duration));
        m_length->setTextAlignment(model()->isSender ? Qt::AlignRight : Qt::AlignLeft);
        // Back to the resting frame before the timer is decided on, so a clip that has stopped
        // does not stay on a frame from the middle of its animation.
        m_frame = 0;
        showFrame();
        // Both branches are needed: a reused bubble may still have the timer running for the
        // message it showed before.
        if (model()->isMediaPlaying)
            m_timer->start();
        else
            m_timer->stop();
    }

    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        const qreal side = bounds().height() - 2 * p;
        // Layout can come before a model is set; the bubble is then laid out like a received one.
        const bool sender = model() && model()->isSender;
        // A sent clip has its wave at the right and its length to the left of it; a received one
        // is the mirror image. The three paddings taken from the length's width are the two edges
        // and the gap between the parts.
        m_wave->setFrame(QRectF(sender ? bounds().width() - p - side : p, p, side, side));
        m_length->setFrame(QRectF(sender ? p : 2 * p + side, p, bounds().width() - 3 * p - side, side));
    }

private:
    QStringList frames() const
    {
        const MessageCellAppearance &look = MessageCellAppearance::shared();
        return model()->isSender ? look.sendVoiceFrames : look.receiveVoiceFrames;
    }
    void nextFrame()
    {
        const qsizetype count = frames().size();
        // Frame 0 is the resting picture and is left out while playing: with four frames the order
        // is 0, 1, 2, 3, 1, 2, 3. With one frame or none it stays at 0, which also avoids a
        // remainder by zero.
        m_frame = count > 1 ? 1 + (m_frame % (count - 1)) : 0;
        showFrame();
    }
    void showFrame()
    {
        const QStringList names = frames();
        m_wave->setImage(names.isEmpty() ? QImage() : Images::named(names.value(m_frame)));
    }

    ImageView *m_wave;
    Label *m_length;
    DispatchTimer *m_timer;
    qsizetype m_frame = 0;
};

// Units step at 1024, with one decimal above bytes: 1023 gives "1023 B", 1536 gives "1.5 KB" and
// 5242880 gives "5.0 MB". MB is the largest unit, so bigger files just get a larger number.
QString fileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

// A file: its name and size beside a document mark.
class FileBubble : public MessageBubble {
public:
    FileBubble() : m_name(bubbles::label(14, Qt::black, 2)), m_size(bubbles::label(12, Color::rgb(140, 140, 140)))
    {
        addSubview(m_name);
        addSubview(m_size);
    }

protected:
    void modelChanged() override
    {
        const CustomerServiceMessage::Body &body = model()->message.body;
        // A file without a display name is shown under the body's text.
        m_name->setText(body.displayName.isEmpty() ? body.text : body.displayName);
        m_size->setText(fileSizeText(body.fileLength));
    }
    void layoutSubviews() override
    {
        const qreal p = bubbles::kPadding;
        // The 40 points are the document mark's 30 plus a gap of 10. Name and size together are 44
        // high, and the 36-point mark, drawn 4 below the padding, is centred beside them.
        m_name->setFrame(QRectF(p + 40, p, bounds().width() - 3 * p - 40, 28));
        m_size->setFrame(QRectF(p + 40, p + 28, bounds().width() - 3 * p - 40, 16));
    }
    void draw(QPainter &painter) override
    {
        // The base class draws first, so the document mark ends up on top of what it paints.
        MessageBubble::draw(painter);
        const QRectF mark(bubbles::kPadding, bubbles::kPadding + 4, 30, 36);
        painter.fillRect(mark, Color::rgb(36, 149, 207));
        painter.fillRect(QRectF(mark.left() + 6, mark.top() + 10, 18, 2), Qt::white);
        painter.fillRect(QRectF(mark.left() + 6, mark.top() + 17, 18, 2), Qt::white);
        painter.fillRect(QRectF(mark.left() + 6, mark.top() + 24, 12, 2), Qt::white);
    }

private:
    Label *m_name;
    Label *m_size;
};

}  // namespace

namespace bubbles {

MessageBubble *makeMedia(BubbleKind kind)
{
    switch (kind) {
    case BubbleKind::Video: return new VideoBubble;
    case BubbleKind::Location: return new LocationBubble;
    case BubbleKind::Voice: return new VoiceBubble;
    case BubbleKind::File: return new FileBubble;
    // The kind is handed on because PictureBubble uses it to tell big emojis from pictures that
    // have a thumbnail.
    default: return new PictureBubble(kind);
    }
}

QSizeF mediaSize(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth)
{
    switch (kind) {
    case BubbleKind::BigEmoji: return QSizeF(kEmojiSide, kEmojiSide);
    case BubbleKind::Location: return kLocationSize;
    // Files and voice clips give way to a narrow maxWidth; the other kinds keep their fixed size
    // whatever it is.
    case BubbleKind::File: return QSizeF(qMin(maxWidth, kFileSize.width()), kFileSize.height());
    case BubbleKind::Voice:
        // Longer clips get wider bubbles, up to a minute.
        return QSizeF(qMin(maxWidth, kVoiceMinWidth + 2.0 * qBound(0, model.message.body.duration, 60)), kVoiceHeight);
    default: return QSizeF(kPictureSide, kPictureSide);
    }
}

}  // namespace bubbles
