#pragma once
#include "prizes/GiftList.h"
#include "platform/views/ViewController.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Button;
class EView;
class GViewController;
class ImageView;
class Label;
class LoadVeil;
class ScrollView;
class hongbao;

// The prize wheel ("大转盘"): the member's draw chances as a wheel to spin,
// the operator's rules, and the way to the draw record. A spin stops in a
// sector of the first gift's level and pops the red packet of that gift;
// a claimed packet brings up the winners sheet. Opened from the home
// screen's invitation with its gift list, or with none, when it asks the
// server itself.
class LotteryViewController : public ViewController {
    Q_OBJECT
public:
    explicit LotteryViewController(QObject *parent = nullptr);
    ~LotteryViewController() override;

    // The gifts; set before the screen loads to share the opener's list.
    SharedGiftList dataArr;

    // The member's gifts, when the screen was opened without them.
    void requestLottery();
    // The gifts again after a failed claim: the server may have credited the
    // gift all the same. The spin and the packet's next claim wait for the
    // list, asked again until it arrives.
    void askGiftsAgain();
    // The rules text and the packet text.
    void hongbaoguize();
    // Pops the red packet for the first gift.
    void tanchuhongbao();
    // "motai": presents the winners sheet.
    void prentVC();
    void choujiangjilu();
    void popView();

    EView *eview = nullptr;
    // The packet; the screen owns it, and it goes with the screen.
    QPointer<hongbao> bao;
    QString hongbaoti;
    QPointer<Label> text;
    QPointer<ScrollView> scView;
    QPointer<ImageView> imgView;
    // Opening requests still unanswered.
    int flagNum = 0;
    QPointer<Button> backButton;
    QPointer<Button> recordButton;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildTopBar(qreal height);
    void buildContent();
    void showRules(const QString &rules);
    // GetGift: `answered` gets the gifts of a "flag" 1 reply (maybe none),
    // or nothing for another flag; `failed` runs on a transport failure.
    void getGifts(std::function<void(std::optional<QList<LotteryModel>> gifts)> answered,
                  std::function<void()> failed);
    void setSpinEnabled(bool enabled);
    void askGiftsUntilTheyArrive();
    // One opening request has answered, with "flag" 1 when `accepted`; the
    // last answer takes the loading overlay away and may pop the unopened packet.
    void countDown(bool accepted);
    // A failed opening request takes the overlay away at once and counts nothing.
    void removeVeil();
    void revealSheet(GViewController *sheet);

    QPointer<LoadVeil> m_veil;
    // The gifts are being asked again, or will be after a failure.
    bool m_askingGiftsAgain = false;
};
