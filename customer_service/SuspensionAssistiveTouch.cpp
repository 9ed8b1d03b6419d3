/*
 * Puts the floating button on the key window and turns taps, two notifications and drags into
 * their effects. A tap or the show notification hands the button and the HUD to the entry flow. A
 * drag enters through changePostion, which moves the frame at once and then picks the step for the
 * gesture's state; corrections towards a side go through slideTo's animation instead. A key window
 * must exist before construction, since the view adds itself there.
 */
#include "customer_service/SuspensionAssistiveTouch.h"

#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "customer_service/KeFuEntry.h"
#include "customer_service/PersonalCenterView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PanGesture.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"
#include "platform/views/Color.h"

#include <algorithm>

namespace {

// Posters must use these exact texts, odd spelling included, or the observers below do not run.
const QString showNotification = QStringLiteral("SUSPENSIONVIEWSHOW_NOTIFICATIONNAME");
const QString closeNotification = QStringLiteral("SUSPENSIONVIEWDISAPPER_NOTIFICATIONNAME");

// Wholly inside [0, limit] along one axis.
bool inside(qreal start, qreal length, qreal limit) { return start >= 0 && start + length <= limit; }

}  // namespace

SuspensionAssistiveTouch::SuspensionAssistiveTouch(const QRectF &frame)
    : View(frame), m_touchButton(new Button(QRectF(QPointF(0, 0), frame.size())))
{
    const QImage picture = Images::named(AppState::shared()->isHaveKeFuMessage
                                             ? QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian")
                                             : QStringLiteral("img_touzhu_gn_button_kefuxf"));
    // One picture for the three states keeps the look unchanged while beginPoint has the button
    // disabled.
    for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
        m_touchButton->setBackgroundImage(picture, state);
    m_touchButton->setAction([this] { suspensionAssistiveTouch(); });
    addSubview(m_touchButton);

    Window *window = Window::key();
    m_hud = KeFuEntry::initHub(window);
    window->addSubview(this);
    m_touchButton->addGestureRecognizer(new PanGesture([this](GestureRecognizer &pan) {
        changePostion(static_cast<PanGesture &>(pan));
    }));
    NotificationCenter::defaultCenter().addObserver(this, showNotification,
                                                    [this](const QVariant &) { suspensionAssistiveTouch(); });
    NotificationCenter::defaultCenter().addObserver(this, closeNotification, [this](const QVariant &) { disapper(); });
}

SuspensionAssistiveTouch::~SuspensionAssistiveTouch()
{
    // The observers capture this, so they must go before the object does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // A QPointer turns null when its object is destroyed elsewhere, so these deletes cannot free a
    // view twice.
    delete m_hud.data();
    delete m_topView.data();
    delete m_backView.data();
}

qreal SuspensionAssistiveTouch::highestTop() { return Screen::isTallScreen() ? 88 : 64; }
// On a tall screen 812 high this gives 812 - 78 - 50 = 684, so the top edge stays between 88 and
// 684.
qreal SuspensionAssistiveTouch::lowestTop() { return Screen::height() - (Screen::isTallScreen() ? 78 : 48) - 50; }

void SuspensionAssistiveTouch::suspensionAssistiveTouch()
{
    TabBarRoot *root = AppState::shared()->customTabBar;
    KeFuEntry::open(KeFuEntry::Policy::floatingButton(),
                    {root ? root->navigationController() : nullptr, nullptr, m_touchButton, m_hud, {}});
}

void SuspensionAssistiveTouch::changePostion(PanGesture &pan)
{
    const QPointF moved = pan.translationInView(nullptr);
    QRectF at = frame();
    // The test looks at the position before the step, so one step may overshoot: 50 wide at x 320
    // on a 375 screen, moved by 10, ends at 380. While outside, further sideways steps are dropped
    // until changePoint has brought it back.
    if (inside(at.x(), at.width(), Screen::width()))
        at.moveLeft(at.x() + moved.x());
    // The upper limit is applied last, so it wins if the screen is too low for the band.
    if (inside(at.y(), at.height(), Screen::height()))
        at.moveTop(std::max(std::min(at.y() + moved.y(), lowestTop()), highestTop()));
    setFrame(at);
    // Zeroing makes the next translation count from here; otherwise earlier movement would be
    // added again.
    pan.setTranslation(QPointF(0, 0), nullptr);
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        return beginPoint();
    case GestureRecognizer::State::Changed:
        return changePoint();
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        return endPoint();
    default:
        return;
    }
}

void SuspensionAssistiveTouch::beginPoint()
{
    // The next changed, ended or cancelled event enables it again.
    m_touchButton->setEnabled(false);
    Animation::animate(this, moveSeconds, [this] { setAlpha(1); });
}

void SuspensionAssistiveTouch::changePoint()
{
    const qreal windowWidth = Window::key()->bounds().width();
    if (frame().x() < 0)
        setX(0);
    else if (frame().right() > windowWidth)
        setX(windowWidth - frame().width());
    m_touchButton->setEnabled(true);
}

void SuspensionAssistiveTouch::endPoint()
{
    // The room left for x: 375 - 50 = 325, so x up to 162.5 goes left and anything beyond goes to
    // 325.
    const qreal free = Window::key()->bounds().width() - frame().width();
    setX(frame().x() <= free / 2 ? 0 : free);
    m_touchButton->setEnabled(true);
}

void SuspensionAssistiveTouch::setX(qreal x) { slideTo(QPointF(x, frame().y())); }

void SuspensionAssistiveTouch::setY(qreal y) { slideTo(QPointF(frame().x(), y)); }

void SuspensionAssistiveTouch::slideTo(const QPointF &origin)
{
    // The capture copies origin, which refers to a temporary of setX or setY.
    Animation::animate(this, moveSeconds, [this, origin] { setFrame(QRectF(origin, frame().size())); });
}

PersonalCenterMainView *SuspensionAssistiveTouch::topView()
{
    // Starts just off the left edge: on a 375 screen it is 307.5 wide at x -307.5.
    if (!m_topView)
        m_topView = new PersonalCenterMainView(QRectF(-0.82 * Screen::width(), 0, 0.82 * Screen::width(), Screen::height()));
    return m_topView;
}

View *SuspensionAssistiveTouch::backView()
{
    if (!m_backView) {
        m_backView = new View(Screen::bounds());
        m_backView->setBackgroundColor(Color::black());
        m_backView->setAlpha(0);
        m_backView->addGestureRecognizer(new TapGesture([this](GestureRecognizer &) { disapper(); }));
    }
    return m_backView;
}

// The panel slides out to the left while the backdrop fades; both leave their superviews.
void SuspensionAssistiveTouch::disapper()
{
    // The getters create whichever view does not exist yet, so closing also works when nothing was
    // opened.
    QPointer<View> panel = topView(), backdrop = backView();
    const auto closed = [this, panel, backdrop] {
        if (panel)
            panel->setFrame(QRectF(QPointF(-0.82 * Screen::width(), panel->frame().y()), panel->frame().size()));
        setAlpha(1);
        if (backdrop)
            backdrop->setAlpha(0);
    };
    // The end state is set again on completion, whatever the flag says, before both views are
    // detached.
    Animation::animate(this, moveSeconds, closed, [closed, panel, backdrop](bool) {
        closed();
        if (panel)
            panel->removeFromSuperview();
        if (backdrop)
            backdrop->removeFromSuperview();
    });
}
