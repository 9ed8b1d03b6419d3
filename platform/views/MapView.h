#pragma once
#include "platform/views/MapRegion.h"
#include "platform/views/View.h"

#include <optional>

class Label;

// A map of our own: a plain background with at most one pin, and the pin's
// coordinates in text below it. It shows the region it is given, shaped to
// the view, and no user location. The background is plain, so a change of
// region shows at once.
class MapView : public View {
    Q_OBJECT
public:
    explicit MapView(const QRectF &frame = {}, QWidget *parent = nullptr);

    // The region shown: the one set, fitted to the view's shape as it is now.
    MapRegion region() const;
    // An invalid region is logged and leaves the map as it was.
    void setRegion(const MapRegion &region);
    MapRegion regionThatFits(const MapRegion &region) const;
    // Where `coordinate` lies in the view.
    QPointF pointForCoordinate(const LocationCoordinate &coordinate) const;

    // The pin, put at `coordinate` or moved there. A coordinate out of range
    // or not a number is logged and leaves no pin.
    void setPin(const LocationCoordinate &coordinate);
    void removePin();
    std::optional<LocationCoordinate> pinCoordinate() const { return m_pin; }

protected:
    void draw(QPainter &painter) override;
    void layoutSubviews() override;
    void sizeChanged() override;

private:
    void pinChanged();

    // Until a region is set, the whole earth.
    MapRegion m_region{{0, 0}, {180, 360}};
    std::optional<LocationCoordinate> m_pin;
    Label *m_coordinates;
};
