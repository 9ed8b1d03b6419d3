#pragma once
#include "platform/views/CollectionViewCell.h"

class ImageView;

// One picture of the carousel, loaded from its address.
class CarouselCell : public CollectionViewCell {
    Q_OBJECT
public:
    static const QString reuseIdentifier;

    CarouselCell();

    ImageView *getImage() const { return m_getImage; }
    QString icon() const { return m_icon; }
    // Loads the picture at `address`, showing "img_loading" until it arrives.
    void setIcon(const QString &address);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_getImage;
    QString m_icon;
};
