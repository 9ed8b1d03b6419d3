/*
 * Draws a plain map with an optional pin and keeps a label with its coordinates below the tip.
 * Accepted changes of region, pin or size end in pinChanged, which refreshes the label and asks
 * for a layout and a repaint. layoutSubviews and draw both derive the tip from the stored region
 * and the bounds, so pin and text stay together. The region is stored as set and fitted at each
 * use, so resizing does not alter it.
 */
#include "platform/views/MapView.h"

#include "platform/views/Font.h"
#include "platform/views/Label.h"

#include <QPainter>

namespace {

const QColor kLandColor(236, 232, 222);
const QColor kPinHeadColor(222, 45, 38);
const QColor kPinStickColor(90, 90, 90);
// The pin's tip is at its coordinate; its head stands above.
constexpr qreal kPinHeadRadius = 7;
constexpr qreal kPinHeight = 26;
constexpr qreal kCoordinatesGap = 4;
constexpr qreal kCoordinatesHeight = 18;

// "39.904200°N 116.407400°E"
QString coordinatesText(const LocationCoordinate &coordinate)
{
    // The sign turns into a letter: -33.5 as a latitude reads 33.500000°S. Zero counts as N or E.
    auto part = [](double degrees, QChar positive, QChar negative) {
        return QStringLiteral("%1°%2").arg(qAbs(degrees), 0, 'f', 6).arg(degrees < 0 ? negative : positive);
    };
    return part(coordinate.latitude, u'N', u'S') + u' ' + part(coordinate.longitude, u'E', u'W');
}

}  // namespace

MapView::MapView(const QRectF &frame, QWidget *parent) : View(frame, parent), m_coordinates(new Label)
{
    setBackgroundColor(kLandColor);
    setClipsToBounds(true);
    m_coordinates->setFont(Font::system(12));
    m_coordinates->setTextAlignment(Qt::AlignCenter);
    m_coordinates->setHidden(true);
    addSubview(m_coordinates);
}

MapRegion MapView::region() const { return regionThatFits(m_region); }

void MapView::setRegion(const MapRegion &region)
{
    // m_region starts valid and must stay so, because the projection divides by its spans.
    if (!region.isValid()) {
        qWarning("the map keeps its region: the one given is out of range or not a number");
        return;
    }
    m_region = region;
    pinChanged();
}

// The :: is needed, as the member of the same name hides the free function.
MapRegion MapView::regionThatFits(const MapRegion &region) const { return ::regionThatFits(region, bounds().size()); }

QPointF MapView::pointForCoordinate(const LocationCoordinate &coordinate) const
{
    return ::pointForCoordinate(region(), bounds().size(), coordinate);
}

void MapView::setPin(const LocationCoordinate &coordinate)
{
    if (coordinate.isValid()) {
        m_pin = coordinate;
    } else {
        qWarning("the map shows no pin: its coordinate is out of range or not a number");
        // Unlike a bad region, a bad coordinate also clears the pin that was there.
        m_pin.reset();
    }
    pinChanged();
}

void MapView::removePin()
{
    m_pin.reset();
    pinChanged();
}

void MapView::pinChanged()
{
    m_coordinates->setHidden(!m_pin);
    if (m_pin)
        m_coordinates->setText(coordinatesText(*m_pin));
    setNeedsLayout();
    update();
}

// A new shape changes the fitted region, and with it the place of the tip.
void MapView::sizeChanged() { pinChanged(); }

void MapView::layoutSubviews()
{
    if (!m_pin)
        return;
    const QPointF tip = pointForCoordinate(*m_pin);
    // As wide as the view, so the text is centred in the view and not under the pin. A tip at y
    // 100 puts the label from 104 to 122.
    m_coordinates->setFrame(QRectF(0, tip.y() + kCoordinatesGap, bounds().width(), kCoordinatesHeight));
}

void MapView::draw(QPainter &painter)
{
    if (!m_pin)
        return;
    const QPointF tip = pointForCoordinate(*m_pin);
    // The head's centre is 26 - 7 = 19 above the tip, which puts its top at 26.
    const QPointF head = tip - QPointF(0, kPinHeight - kPinHeadRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    // A flat cap ends the stick exactly at the tip.
    painter.setPen(QPen(kPinStickColor, 2, Qt::SolidLine, Qt::FlatCap));
    // Drawn before the head, which covers the stick's upper end.
    painter.drawLine(head, tip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPinHeadColor);
    painter.drawEllipse(head, kPinHeadRadius, kPinHeadRadius);
}
