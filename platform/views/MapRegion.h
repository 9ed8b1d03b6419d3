#pragma once
#include <QPointF>
#include <QSizeF>

// A place on the earth, in degrees.
struct LocationCoordinate {
    double latitude = 0;
    double longitude = 0;

    // Both numbers, the latitude within ±90 and the longitude within ±180.
    bool isValid() const;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

// The part of the earth a map shows: its centre and the degrees it spans.
struct MapRegion {
    LocationCoordinate center;
    CoordinateSpan span;

    // A valid centre and spans above 0, of at most 180° of latitude and 360° of longitude.
    bool isValid() const;
};

// The map is drawn flat around the region's centre: a degree of longitude
// there is cos(latitude) as wide as a degree of latitude is high.

// `region` widened along one axis to the shape of a view of `size` points,
// about the same centre, and kept within 180° and 360°. An invalid region,
// or an empty size, comes back as it is.
MapRegion regionThatFits(const MapRegion &region, const QSizeF &size);
// Where `coordinate` is drawn in a view of `size` that shows `region`
// (shaped to fit it); longitudes are taken the short way round.
QPointF pointForCoordinate(const MapRegion &region, const QSizeF &size, const LocationCoordinate &coordinate);
