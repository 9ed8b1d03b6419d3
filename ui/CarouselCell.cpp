#include "ui/CarouselCell.h"

#include "platform/views/ImageView.h"
#include "platform/views/Images.h"

#include <QUrl>

const QString CarouselCell::reuseIdentifier = QStringLiteral("carouselcell");

CarouselCell::CarouselCell() : CollectionViewCell(reuseIdentifier), m_getImage(new ImageView)
{
    m_getImage->setContentMode(ImageView::ContentMode::AspectFit);
    addSubview(m_getImage);
}

void CarouselCell::setIcon(const QString &address)
{
    m_icon = address;
    m_getImage->setImageUrl(QUrl(address), Images::named(QStringLiteral("img_loading")));
}

void CarouselCell::layoutSubviews() { m_getImage->setFrame(contentView()->bounds()); }
