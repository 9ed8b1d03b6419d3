#include "chatroom/views/RoomRowView.h"

#include "chatroom/views/FaceImageView.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/GifView.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TapGesture.h"

#include <QUrl>

namespace {

constexpr qreal rowNoticePointSize = 13;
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

// The bubble pictures stretch between a left cap of 25 and a top cap of 14 points.
QImage stretchableBubble(const QString &name) { return Images::stretchable(name, 25, 14); }

AttributedString highlighted(const RowText &text, qreal pointSize)
{
    AttributedString result(text.text, {.font = Font::system(pointSize), .foregroundColor = noticeTextColor()});
    for (const auto &[start, length] : text.highlights)
        result.addAttributes({start, length}, {.foregroundColor = noticeHighlightColor()});
    return result;
}

}  // namespace

RoomRowView::RoomRowView(const RoomRow &row, qreal width, const RoomRowActions &actions)
    : CellView(QRectF(0, 0, width, row.height())), m_serial(row.serial), m_body(new View(row.frame))
{
    setBackgroundColor(Color::clear());
    messageTime = row.messageTime;
    isSendMessFail = row.isSendMessFail;
    isStartActivityIndicator = row.isStartActivityIndicator;
    // Notice boxes are placed across the whole width; bubbles inside the row's frame.
    const bool notice = !row.avatar && row.kind != RoomRow::Kind::Gif;
    m_body->setFrame(notice ? QRectF(0, 0, width, row.height()) : row.frame);
    addSubview(m_body);
    if (notice)
        buildNotice(row);
    else
        buildChatBubble(row, actions);
}

void RoomRowView::buildChatBubble(const RoomRow &row, const RoomRowActions &actions)
{
    if (!row.bubbleImage.isEmpty()) {
        auto *bubble = new ImageView(row.bubble);
        bubble->setImage(stretchableBubble(row.bubbleImage));
        m_body->addSubview(bubble);
    }
    if (row.avatar) {
        const RowAvatar avatar = *row.avatar;
        auto *face = new FaceImageView(avatar.frame);
        face->userMemberID = avatar.userMemberID;
        face->nickNameStr = avatar.nickNameStr;
        face->faceUrlStr = avatar.faceUrlStr;
        face->userAccount = avatar.userAccount;
        const QImage placeholder = Images::named(avatar.placeholder);
        if (avatar.pictureUrl.isEmpty())
            face->setImage(placeholder);
        else
            face->setImageUrl(QUrl(avatar.pictureUrl), placeholder);
        const auto headPressed = actions.headPressed;
        face->addGestureRecognizer(new TapGesture([headPressed, avatar](GestureRecognizer &) {
            if (headPressed)
                headPressed(avatar);
        }));
        m_body->addSubview(face);
    }
    if (row.name)
        buildNameLabel(*row.name, m_body);
    switch (row.kind) {
    case RoomRow::Kind::Text:
    case RoomRow::Kind::SystemBubble: {
        auto *container = new View(row.content);
        container->setTag(rowTextViewTag);
        container->setBackgroundColor(Color::clear());
        auto *label = new Label(row.text.frame);
        label->setNumberOfLines(0);
        label->setLineBreakMode(Label::LineBreak::CharWrap);
        label->setAttributedText(row.shownText, row.shownLayout);
        container->addSubview(label);
        m_body->addSubview(container);
        if (row.own)
            buildFailState(row, actions);
        break;
    }
    case RoomRow::Kind::BetCard:
        buildBetCard(row, actions);
        break;
    case RoomRow::Kind::Gif: {
        auto *gif = new GifView(row.content);
        gif->setTag(rowGifViewTag);
        gif->setGifNamed(row.gifName);
        gif->startAnimating();
        m_body->addSubview(gif);
        break;
    }
    default:
        break;
    }
}

void RoomRowView::buildNameLabel(const NameLabelLayout &name, View *parent)
{
    auto *label = new Label(name.label.frame);
    label->setText(name.label.text);
    label->setFont(Font::system(11));
    label->setTextColor(Color::rgb(161, 161, 161));
    label->setTextAlignment(name.alignRight ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    parent->addSubview(label);
    makeBadge(name.badge, name.badgeContent, parent);
}

View *RoomRowView::makeBadge(const QRectF &frame, const GradeBadge &badge, View *parent)
{
    switch (badge.kind) {
    case GradeBadge::Kind::Hidden:
        return nullptr;
    case GradeBadge::Kind::Gif: {
        auto *gif = new GifView(frame);
        gif->setGifNamed(badge.name);
        gif->startAnimating();
        parent->addSubview(gif);
        return gif;
    }
    case GradeBadge::Kind::Empty:
    case GradeBadge::Kind::Image: {
        auto *image = new ImageView(frame);
        if (badge.kind == GradeBadge::Kind::Image)
            image->setImageNamed(badge.name);
        parent->addSubview(image);
        return image;
    }
    }
    return nullptr;
}

void RoomRowView::buildFailState(const RoomRow &row, const RoomRowActions &actions)
{
    messFailBtn = new Button(row.failButton);
    messFailBtn->setBackgroundImage(Images::named(QStringLiteral("img_cjf_weifasong")));
    const quint64 serial = row.serial;
    const auto resend = actions.messFailBtnClick;
    messFailBtn->setAction([resend, serial] {
        if (resend)
            resend(serial);
    });
    messFailBtn->setHidden(!isSendMessFail);
    m_body->addSubview(messFailBtn);
    messActivityIndicator = new ActivityIndicator(ActivityIndicator::Style::White);
    messActivityIndicator->setColor(Color::rgb(205, 205, 205));
    messActivityIndicator->setHidesWhenStopped(true);
    messActivityIndicator->setCenter(row.failButton.center());
    m_body->addSubview(messActivityIndicator);
    if (isStartActivityIndicator)
        messActivityIndicator->startAnimating();
}

void RoomRowView::buildBetCard(const RoomRow &row, const RoomRowActions &actions)
{
    auto *card = new View(row.bubble);
    card->setUserInteractionEnabled(true);
    m_body->addSubview(card);
    auto *icon = new ImageView(row.cardIcon);
    icon->setImageNamed(QStringLiteral("fj-biao"));
    card->addSubview(icon);
    for (const RowText &text : row.card) {
        auto *label = new Label(text.frame);
        label->setText(text.text);
        label->setFont(Font::system(13));
        label->setTextColor(Color::white());
        card->addSubview(label);
    }
    auto *follow = new Button(card->bounds());
    const quint64 serial = row.serial;
    const auto genTou = actions.genTouBtnClick;
    follow->setAction([genTou, serial] {
        if (genTou)
            genTou(serial);
    });
    card->addSubview(follow);
}

void RoomRowView::buildNotice(const RoomRow &row)
{
    auto *box = new View(row.box);
    box->setBackgroundColor(Color::rgb(205, 206, 210));
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    m_body->addSubview(box);
    for (qsizetype i = 0; i < row.lines.size(); ++i) {
        const RowText &text = row.lines.at(i);
        auto *label = new Label(text.frame);
        label->setAttributedText(highlighted(text, rowNoticePointSize));
        if (row.kind == RoomRow::Kind::Brief || row.kind == RoomRow::Kind::BetsNotice) {
            label->setNumberOfLines(0);
            label->setLineSpacing(3);
        }
        // The welcome's first line is its centred "欢迎".
        if (row.kind == RoomRow::Kind::Welcome && i == 0)
            label->setTextAlignment(Qt::AlignCenter);
        box->addSubview(label);
    }
    if (row.kind == RoomRow::Kind::Welcome)
        makeBadge(row.badge, row.badgeContent, box);
}
