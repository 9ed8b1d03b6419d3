/*
 * Shapes a map region to a view and projects coordinates into it. pointForCoordinate scales each
 * axis by its own span and divides by both unchecked, so its region must be valid and should have
 * gone through regionThatFits first, or the map is stretched.
 */
#include "platform/views/MapRegion.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMostLatitudeDelta = 180;
constexpr double kMostLongitudeDelta = 360;

bool isSpanValid(double delta, double most) { return std::isfinite(delta) && delta > 0 && delta <= most; }

// The width of a degree of longitude, in degrees of latitude, at `latitude`.
double longitudeScale(double latitude) { return std::cos(qDegreesToRadians(latitude)); }

}  // namespace

bool LocationCoordinate::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90
           && std::abs(longitude) <= 180;
}

bool MapRegion::isValid() const
{
    return center.isValid() && isSpanValid(span.latitudeDelta, kMostLatitudeDelta)
           && isSpanValid(span.longitudeDelta, kMostLongitudeDelta);
}

MapRegion regionThatFits(const MapRegion &region, const QSizeF &size)
{
    // Keeps zero spans and empty sizes out of the divisions below.
    if (!region.isValid() || size.isEmpty())
        return region;
    const double scale = longitudeScale(region.center.latitude);
    // Points per degree of latitude, so that both spans fit.
    const double points = std::min(size.height() / region.span.latitudeDelta,
                                   size.width() / (region.span.longitudeDelta * scale));
    // The smaller scale wins, so neither span shrinks, short of the caps. A 200 by 100 view of 10°
    // by 10° at the equator gets min(10, 20) = 10 points per degree; latitude stays 10° and
    // longitude grows to 20°.
    MapRegion fitted = region;
    fitted.span.latitudeDelta = std::min(size.height() / points, kMostLatitudeDelta);
    fitted.span.longitudeDelta = std::min(size.width() / (points * scale), kMostLongitudeDelta);
    return fitted;
}

QPointF pointForCoordinate(const MapRegion &region, const QSizeF &size, const LocationCoordinate &coordinate)
{
    // Brings the difference within ±180: from a centre at 170, longitude -170 is -340 away, which
    // becomes 20 east.
    const double east = std::remainder(coordinate.longitude - region.center.longitude, 360.0);
    const double north = coordinate.latitude - region.center.latitude;
    return QPointF(size.width() / 2 + east * size.width() / region.span.longitudeDelta,
                   size.height() / 2 - north * size.height() / region.span.latitudeDelta);
}
