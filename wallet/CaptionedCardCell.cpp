/*
 * Lays out a rounded card of captioned values inside a table cell. Subclasses add lines and
 * perhaps a heading or a background picture; these calls only create and store the views, and
 * layoutSubviews gives them their frames from the current bounds. Captions and values sit in two
 * lists that must stay the same length, since the layout pairs them by index.
 */
#include "wallet/CaptionedCardCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal cardInset = 10;
constexpr qreal cardPadding = 12;
constexpr qreal cardLineHeight = 22;
constexpr qreal cardCaptionWidth = 78;

Label *cardLabel(qreal pointSize, const QColor &color)
{
    auto *label = new Label;
    label->setFont(Font::system(pointSize));
    label->setTextColor(color);
    return label;
}

}  // namespace

CaptionedCardCell::CaptionedCardCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent), m_card(new View)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    m_card->setBackgroundColor(Color::rgb(255, 255, 255));
    m_card->setCornerRadius(5);
    addSubview(m_card);
}

Label *CaptionedCardCell::addLine(const QString &caption)
{
    Label *captionLabel = cardLabel(14, Color::rgb(137, 137, 137));
    captionLabel->setText(caption);
    Label *value = cardLabel(14, Color::rgb(51, 51, 51));
    m_card->addSubview(captionLabel);
    m_card->addSubview(value);
    m_captions << captionLabel;
    m_values << value;
    return value;
}

Label *CaptionedCardCell::addHeading()
{
    // The heading is placed above the lines even when it is added after them.
    m_heading = cardLabel(16, Color::rgb(51, 51, 51));
    m_card->addSubview(m_heading);
    return m_heading;
}

ImageView *CaptionedCardCell::setCardImage(const QString &imageName, qreal capInset)
{
    // The white fill would show through transparent parts of the picture.
    m_card->setBackgroundColor(Color::clear());
    m_cardImage = new ImageView;
    m_cardImage->setImage(Images::resizable(Images::named(imageName),
                                            QMarginsF(capInset, capInset, capInset, capInset)));
    // Index 0 puts the picture beneath the labels, including those added earlier.
    m_card->insertSubview(m_cardImage, 0);
    return m_cardImage;
}

void CaptionedCardCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Half the inset above and below makes the gap between two neighbouring cards 5 + 5 = 10, the
    // same as at the sides.
    m_card->setFrame(bounds().adjusted(cardInset, cardInset / 2, -cardInset, -cardInset / 2));
    if (m_cardImage)
        m_cardImage->setFrame(m_card->bounds());
    const qreal width = m_card->bounds().width() - 2 * cardPadding;
    qreal top = cardPadding / 2;
    if (m_heading) {
        m_heading->setFrame(QRectF(cardPadding, top, width, cardLineHeight + 4));
        top += cardLineHeight + 4;
    }
    for (int i = 0; i < m_values.size(); ++i) {
        m_captions[i]->setFrame(QRectF(cardPadding, top, cardCaptionWidth, cardLineHeight));
        m_values[i]->setFrame(QRectF(cardPadding + cardCaptionWidth, top, width - cardCaptionWidth, cardLineHeight));
        // Lines stack without a gap: with a heading and nine lines the content ends at 6 + 26 + 9
        // * 22 = 230. The card is not stretched to fit, so the row height must allow for this.
        top += cardLineHeight;
    }
}
