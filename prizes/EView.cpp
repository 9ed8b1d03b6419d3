/*
 * Turns a gift's star level into a stop angle and plays the spin that ends there. A tap fixes the
 * sector and angle before the disc moves, so the animation only shows a result already settled by
 * the first gift of the shared list. m_spinning bars a second spin, while isAnima is app-wide
 * state, set when the animation starts and cleared when it stops. The stop then runs actionAn and
 * unlocks the buttons.
 */
#include "prizes/EView.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Clock.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"

#include <QList>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double tenPi = 31.41592653589793;
constexpr double sixthPi = 0.5235987755982988;
constexpr double seventiethPi = 0.04487989505128276;
constexpr double spinSeconds = 5.5;

// The sectors 0 to 11 are shared out without overlap: five for level 1, three for level 2, two for
// level 3, one each for levels 4 and 5. No list is empty, so stopSector can take the remainder by
// its size.
const QList<int> &sectorsOfLevel(int level)
{
    static const QList<QList<int>> sectors{{0, 3, 5, 8, 10}, {2, 6, 11}, {1, 9}, {4}, {7}};
    static const QList<int> unknown{0};
    return level >= 1 && level <= 5 ? sectors.at(level - 1) : unknown;
}

}  // namespace

EView::EView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    auto *disc = new ImageView(bounds());
    disc->setImageNamed(QStringLiteral("yuanpan"));
    disc->setUserInteractionEnabled(true);
    addSubview(disc);
    bgView = disc;

    auto *spin = new Button(QRectF(frame.width() / 2 - 40.5, frame.height() / 2 - 20 - 61, 81, 122));
    spin->setImage(Images::named(QStringLiteral("dianjichoujiang")));
    spin->setImage(Images::named(QStringLiteral("dianjichoujiang_hui")), Button::State::Selected);
    spin->setAction([this] { animationAction(); });
    addSubview(spin);
    btn = spin;
}

EView::~EView()
{
    // A screen that goes mid-spin leaves the back-swipe working.
    if (m_spinning)
        AppState::shared()->isAnima = false;
}

int EView::stopSector(int level)
{
    const QList<int> &sectors = sectorsOfLevel(level);
    return sectors.at(int(Random::next() % quint32(sectors.size())));
}

// In degrees this is 1800 - 30 * sector - 30 + 2.57 + 1.29 * u; sector 3 with u 10 gives about
// 1695.4. With u from 0 to 19 the disc stops 2.6 to 27 degrees into the 30-degree sector, clear of
// both edges.
double EView::stopAngle(int sector, int u)
{
    return (sector * pi) / (-6) + tenPi - sixthPi + ((u / 20.0) * pi) / 7 + seventiethPi;
}

void EView::animationAction()
{
    if (!dataArr || dataArr->isEmpty() || m_spinning)
        return;
    // A copy, so a later change to the shared list does not alter the gift of this spin.
    const LotteryModel gift = dataArr->first();
    markGiftidWithModel(gift);
    const int sector = stopSector(gift.levelNumber());
    btn->setSelected(true);
    lockScreenButtons(true);
    const double angle = stopAngle(sector, int(Random::next() % 20));

    // From where the disc stands, so every spin makes its five turns.
    bgView->setRotation(std::fmod(bgView->rotation(), 2 * pi));
    m_spinning = true;
    btn->setUserInteractionEnabled(false);
    Animation::Options spin;
    spin.duration = spinSeconds;
    spin.curve = Animation::cubicBezier(0.5, 0, 0.5, 1);
    spin.started = [this] { animationDidStart(); };
    QPointer<ImageView> disc = bgView;
    Animation::animate(
        this, spin,
        [disc, angle] {
            if (disc)
                disc->setRotation(angle);
        },
        [this](bool finished) { animationDidStop(finished); });
}

void EView::markGiftidWithModel(const LotteryModel &gift)
{
    AFHttpRequestManager().httpGetOnce(QStringLiteral("%1/api/User/BeforeOpenGift?giftid=%2")
                                              .arg(GetIPUtil::getIP(), FormEncoding::encodedText(gift.giftid())),
                                          {}, this, {}, {});
}

void EView::animationDidStart() { AppState::shared()->isAnima = true; }

// A finished and an interrupted animation are handled alike, so neither leaves the screen locked.
void EView::animationDidStop(bool finished)
{
    Q_UNUSED(finished);
    m_spinning = false;
    AppState::shared()->isAnima = false;
    if (actionAn)
        actionAn();
    btn->setSelected(false);
    btn->setUserInteractionEnabled(true);
    lockScreenButtons(false);
}

// Either pointer may be null: the buttons are handed in from outside and can go before the wheel
// does.
void EView::lockScreenButtons(bool locked)
{
    for (View *button : {fanhui.data(), jilu.data()})
        if (button)
            button->setUserInteractionEnabled(!locked);
}
