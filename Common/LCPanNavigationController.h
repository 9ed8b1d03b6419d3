#pragma once
#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <memory>

class GestureRecognizer;
class ImageView;
class LCPanGestureRecognizer;
class LCPanNavigationController;
class DispatchTimer;

// Hooks a screen on a pan-back navigation controller may implement.
class PanBackScreen {
public:
    virtual ~PanBackScreen() = default;
    // May a pan-back start now?
    virtual bool enablePanBack(LCPanNavigationController *navigation)
    {
        Q_UNUSED(navigation);
        return true;
    }
    virtual void startPanBack(LCPanNavigationController *navigation) { Q_UNUSED(navigation); }
    // The drag ended with the pop.
    virtual void finshPanBack(LCPanNavigationController *navigation) { Q_UNUSED(navigation); }
    // The drag ended without it.
    virtual void resetPanBack(LCPanNavigationController *navigation) { Q_UNUSED(navigation); }
};

// The window's root navigation controller. A one-finger drag to the right
// that starts near the left edge slides the top screen away and reveals a
// shot of the screen below it, which moves in from a third of the width to
// the left under a fading grey veil; on release the pop completes unless
// the finger was moving left.
//
// Each push records a shot of the covered screen a moment after it starts;
// the record takes its place in the shot stack at once, so a pop that
// comes before the shot is taken drops the right record.
class LCPanNavigationController : public NavigationController {
    Q_OBJECT
public:
    explicit LCPanNavigationController(ViewController *root, QObject *parent = nullptr);
    ~LCPanNavigationController() override;

    void pushViewController(ViewController *controller, bool animated) override;
    ViewController *popViewController(bool animated) override;
    QList<ViewController *> popToViewController(ViewController *controller, bool animated) override;
    QList<ViewController *> popToRootViewController(bool animated) override;

    LCPanGestureRecognizer *panGestureRecognizer();
    // When set, a completed pan-back pops to the root screen.
    bool isPopRoot() const { return m_isPopRoot; }
    void setIsPopRoot(bool popRoot) { m_isPopRoot = popRoot; }
    // True while a push or pop animation is considered running.
    bool isAnimating() const { return m_animatedFlag; }

    struct Shot {
        QImage content;  // null until taken
        QRectF contentFrame;
    };
    // One record per screen below the top, oldest first.
    QList<Shot> shotStack() const;

protected:
    void viewDidLoad() override;

private:
    void startAnimated(bool animated);
    void finishedAnimated();
    bool gestureRecognizerShouldBegin(GestureRecognizer &recognizer);
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer &recognizer, GestureRecognizer &other);
    void pan();
    void panBegan();
    void panChanged();
    void panSettle();
    View *contentWrapper() const;
    PanBackScreen *visibleScreenHooks() const;

    LCPanGestureRecognizer *m_pan = nullptr;
    QList<std::shared_ptr<Shot>> m_shotStack;
    ImageView *m_previousMirrorView = nullptr;
    View *m_previousOverLayView = nullptr;
    double m_showViewOffsetScale = 1.0 / 3;
    double m_showViewOffset = 0;
    bool m_animatedFlag = false;
    DispatchTimer *m_animationTimer = nullptr;
    bool m_isPopRoot = false;
};
