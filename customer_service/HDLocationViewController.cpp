/*
 * Shows one coordinate on a map below the navigation bar, with a back button placed in that bar.
 * viewDidLoad builds the button and the map, then passes the stored coordinate to
 * removeToLocation, which sets the region and moves the pin. Later calls to removeToLocation take
 * the same path, and need the map that viewDidLoad made.
 */
#include "customer_service/HDLocationViewController.h"

#include "customer_service/CustomButton.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/MapView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"

namespace {

const CoordinateSpan locationSpan{0.01, 0.01};
const QSizeF backSize(190, 29);
// The navigation view's bar: 44 points below the status strip.
qreal barTop() { return Screen::isTallScreen() ? 40 : 20; }

}  // namespace

HDLocationViewController::HDLocationViewController(const LocationCoordinate &location, QObject *parent)
    : HDViewController(parent), m_currentLocationCoordinate(location)
{
}

// The screen has no QObject parent, so its lifetime is up to whoever receives it.
HDLocationViewController *HDLocationViewController::initWithLocation(const LocationCoordinate &location)
{
    return new HDLocationViewController(location);
}

void HDLocationViewController::viewDidLoad()
{
    HDViewController::viewDidLoad();
    // Centres the 29-point button in the 44-point bar: (44 - 29) / 2 is 7.5, so its top is at
    // 27.5, or 47.5 on the tall screen.
    m_backButton = new CustomButton(QRectF(QPointF(0, barTop() + (44 - backSize.height()) / 2), backSize));
    m_backButton->setImage(Images::named(QStringLiteral("Shape")));
    m_backButton->setTitle(LocalizedStrings::text(QStringLiteral("location.messageType")));
    m_backButton->setFont(Font::system(19));
    m_backButton->setTitleColor(Color::white());
    m_backButton->setTitleColor(Color::rgb(184, 22, 22), Button::State::Highlighted);
    // The image is centred in the height (6.5 + 16 + 6.5 = 29) and ends at 26, two points before
    // the title.
    m_backButton->setImageRect(QRectF(10, 6.5, 16, 16));
    m_backButton->setTitleRect(QRectF(28, 0, 153, 29));
    m_backButton->setAction([this] {
        if (NavigationController *navigation = navigationController())
            navigation->popViewController(true);
    });
    navigationView()->addSubview(m_backButton);

    const qreal top = contentTop();
    m_mapView = new MapView(QRectF(0, top, Screen::width(), Screen::height() - top));
    view()->addSubview(m_mapView);
    removeToLocation(m_currentLocationCoordinate);
}

void HDLocationViewController::removeToLocation(const LocationCoordinate &location)
{
    m_currentLocationCoordinate = location;
    // regionThatFits lets the map adjust the wanted 0.01 degree span to its own view before it is
    // applied.
    m_mapView->setRegion(m_mapView->regionThatFits({location, locationSpan}));
    createAnnotationWithCoords(location);
}

void HDLocationViewController::createAnnotationWithCoords(const LocationCoordinate &coordinate)
{
    // The old pin goes before the new one is set, which keeps the map at one pin; on the first
    // call there is none to remove.
    if (m_mapView->pinCoordinate())
        m_mapView->removePin();
    m_mapView->setPin(coordinate);
}
