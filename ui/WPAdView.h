#pragma once
#include "ui/LoopingStrip.h"
#include "ui/WPView.h"

// The advert banner: pictures that page on every 4 seconds, wrap around
// without a visible jump, pause while dragged and report a tapped picture.
class WPAdView : public LoopingStrip, private WPViewDelegate {
    Q_OBJECT
public:
    // isAppStore: the picture strings name package pictures, else they are
    // paths on the image server.
    WPAdView(const QRectF &frame, bool isAppStore);

    bool isAppStore() const { return m_isAppStore; }
    void touchEndView(WPView &view) override;

protected:
    View *makePage(const QString &item, int tag, const QRectF &frame) override;

private:
    bool m_isAppStore;
};
