#pragma once
#include "prizes/GiftList.h"
#include "platform/views/View.h"

#include <QPointer>
#include <functional>

class Button;
class ImageView;

// The prize wheel: the disc and the spin button over it. A spin turns the
// disc five times and a bit for 5.5 s and stops it in a sector of the first
// gift's star level; then `actionAn` runs. While it turns, the screen's back
// and record buttons and the back-swipe (AppState isAnima) are locked.
class EView : public View {
    Q_OBJECT
public:
    explicit EView(const QRectF &frame = {}, QWidget *parent = nullptr);
    ~EView() override;

    // The stop sector for a gift of star level `level`: one of its sectors,
    // picked by the random source (sector 0 for an unknown level).
    static int stopSector(int level);
    // The disc's final angle for sector `sector` and the offset `u` (0 to 19)
    // into it: five turns, back to the sector, a little past its edge.
    static double stopAngle(int sector, int u);

    // The spin button's tap: spins for the first gift.
    void animationAction();
    // Tells the server the gift is about to be opened; nothing is read back.
    void markGiftidWithModel(const LotteryModel &gift);
    void animationDidStart();
    void animationDidStop(bool finished);
    bool isSpinning() const { return m_spinning; }

    SharedGiftList dataArr;
    std::function<void()> actionAn;
    QPointer<Button> btn;
    QPointer<ImageView> bgView;
    QPointer<View> fanhui;
    QPointer<View> jilu;

private:
    void lockScreenButtons(bool locked);

    bool m_spinning = false;
};
