#pragma once
#include "platform/views/ProgressHud.h"
#include "platform/views/View.h"

#include <QPointer>

class Button;
class PanGesture;
class PersonalCenterMainView;

// The floating customer-service button on the app window, above every
// screen: a tap (or the notification "SUSPENSIONVIEWSHOW_NOTIFICATIONNAME")
// runs the entry flow; a drag moves it within the band between the
// navigation bar and the tab bar, and on release it slides to the nearer
// side. It shows the red dot when a service message was waiting as it was
// built.
class SuspensionAssistiveTouch : public View {
    Q_OBJECT
public:
    // Adds itself to the key window, above the entry flow's HUD.
    explicit SuspensionAssistiveTouch(const QRectF &frame);
    ~SuspensionAssistiveTouch() override;

    Button *touchButton() const { return m_touchButton; }
    ProgressHud *hud() const { return m_hud; }

    void suspensionAssistiveTouch();
    // The drag handler of `touchButton`.
    void changePostion(PanGesture &pan);
    void beginPoint();
    void changePoint();
    void endPoint();
    // Slide the button's x or y there.
    void setX(qreal x);
    void setY(qreal y);
    // Closes the personal-centre panel (notification "SUSPENSIONVIEWDISAPPER_NOTIFICATIONNAME").
    void disapper();
    // The panel and its backdrop, made on first use; nothing puts them on a window.
    PersonalCenterMainView *topView();
    View *backView();

    // Highest and lowest top edge while dragging.
    static qreal highestTop();
    static qreal lowestTop();
    static constexpr double moveSeconds = 0.2;

private:
    void slideTo(const QPointF &origin);

    Button *m_touchButton;
    QPointer<ProgressHud> m_hud;
    QPointer<PersonalCenterMainView> m_topView;
    QPointer<View> m_backView;
};
