#pragma once
#include "platform/views/View.h"

class ImageView;
class WPView;

// Told that a touch ended on a picture page.
class WPViewDelegate {
public:
    virtual ~WPViewDelegate() = default;
    virtual void touchEndView(WPView &view) = 0;
};

// One picture page of a banner: a picture from the app's package or from
// the image server.
class WPView : public View {
    Q_OBJECT
public:
    // `picture` names a package picture (isAppStore) or is a path on the
    // image server, shown over `placeholder` until it has arrived.
    WPView(const QRectF &frame, const QString &picture, const QString &placeholder, bool isAppStore);

    ImageView *imgView() const { return m_imgView; }
    // Not owned.
    WPViewDelegate *delegate = nullptr;

protected:
    void touchEnded(const Touch &touch) override;

private:
    ImageView *m_imgView;
};
