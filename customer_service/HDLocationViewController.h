#pragma once
#include "customer_service/HDViewController.h"
#include "platform/views/MapRegion.h"

class CustomButton;
class MapView;

// The place of a location message on a map: centred on it, 0.01° of
// latitude and longitude across, with one pin. The back control pops it.
class HDLocationViewController : public HDViewController {
    Q_OBJECT
public:
    explicit HDLocationViewController(const LocationCoordinate &location, QObject *parent = nullptr);
    // A screen for `location`, as the chat screen opens one on a location message.
    static HDLocationViewController *initWithLocation(const LocationCoordinate &location);

    LocationCoordinate currentLocationCoordinate() const { return m_currentLocationCoordinate; }
    // Centres the map on `location` and puts the pin there.
    void removeToLocation(const LocationCoordinate &location);

    MapView *mapView() const { return m_mapView; }
    CustomButton *backButton() const { return m_backButton; }

protected:
    void viewDidLoad() override;

private:
    // The one pin, moved to `coordinate`.
    void createAnnotationWithCoords(const LocationCoordinate &coordinate);

    LocationCoordinate m_currentLocationCoordinate;
    MapView *m_mapView = nullptr;
    CustomButton *m_backButton = nullptr;
};
