#pragma once
#include "Common/FatherViewController.h"
#include "platform/net/HttpSession.h"
#include "prizes/GiftList.h"
#include "ui/ADModel.h"
#include "ui/LatestRequest.h"
#include "ui/LoopingStrip.h"

#include <QList>
#include <QPointer>
#include <optional>

class AFHttpRequestManager;
class Button;
class CoverView;
class MenueCoverView;
class ImageView;
class Label;
class Mytable;
class NoticeLabe;
class ProgressHud;
class ScrollView;
class WPAdView;

// The home tab root ("首页"). Start-up and every root rebuild make a new one.
// From the top: the service button in the navigation view, the operator's
// banner, the notice marquee once there are index messages, the statistics
// panel and the strip of the two lottery buttons with their rules-of-play
// buttons. It keeps the third tab's badge, shows the top notice once per
// notice and the first-use guide, and fills the member's group type.
class HallViewController : public FatherViewController, private WPAdViewDelagate {
    Q_OBJECT
public:
    using FatherViewController::FatherViewController;
    ~HallViewController() override;

    // The configuration fills the statistics and the customer-service
    // switch; the version request prompts for a newer version, and its
    // failure offers to reconnect to a server picked afresh.
    void dispatchGroupCheckVersionAndAppInfo();
    void checkNetworkStatusNotification();
    void haveMessageNotification();
    // Options of a newly made plain client: the request time-out, JSON replies.
    static HttpRequestOptions getAHTTPSessionManager();

    // Banner: the request, then the carousel built from adObjArray.
    void requestADData();
    // Shows the banners read from a reply (none when it was refused), then asks the marquee.
    void bannersAnswered(std::optional<QList<ADModel>> banners = std::nullopt);
    void addScrollViewImg();
    // Marquee: the index messages, then the line showing them.
    void getNoticeData();
    void updateUIFrame(const QString &text);
    // Statistics.
    void buildAppInfoView();
    void requestAppInfo();
    // Lottery strip: the lottery buttons (tags 1000, 1001) open its room
    // grades, the rules buttons (tags 2000, 2001) its rules of play.
    void buildCaiZhong();
    void caiTypeBtnClick(Button *button);
    void wanfaBtnClick(Button *button);
    // The third tab's badge, from the unread checks.
    void getmessage();
    void readDataWithUrl();
    // The operator's top notice, shown until acknowledged once.
    void getIsHaveNotice();
    void getClientGrouptype();
    // The first-use guide over the whole window.
    void addbackTiShiImg();
    void backTiShiImgPressed();
    void setAssistiveTouch();
    // The menus: the side menu from the left button, the cover menu from the
    // right one, each after the version gate and the sign-in.
    void showCover();
    // The balance shown in the side menu.
    void getAmount();
    // The service button: the version gate, then the service chat.
    void initHub();
    void keFuMenuBtnClick();
    // The gift draw: the signed-in member's chances at load and after each
    // sign-in ("getLottery"); whether the draw is enabled (AppState enabled,
    // then "reloadTab"); and, with chances waiting, the invitation over the
    // whole window, whose accept button opens the prize wheel on this list.
    // The invitation is built when it first shows, so that its pictures
    // cost the home screen nothing until then.
    void requestLottery();
    // Applies a gifts reply: its envelope and the gifts built from its list.
    void applyGifts(const QJsonObject &envelope, QList<LotteryModel> gifts);
    void addLottery();
    void LotteryAnimationWithStr(const QString &title);
    void LotteryAction();
    void CancelAction();
    // The invitation's closing animation ("lottery") ended: it leaves the window.
    void animationDidStop(const QString &key, bool finished);

    // The banner entries, in reply order, and the carousel.
    QList<ADModel> adObjArray;
    WPAdView *adView() const;
    QPointer<ImageView> adHoderImageView;
    Button *keFuMenuBtn = nullptr;
    QPointer<NoticeLabe> noticeLab;
    QString noticeStr;
    // Set by the first banner reply; from then on each appearance refreshes the marquee.
    bool titleBool = false;
    AFHttpRequestManager *httpManager = nullptr;
    // The member's gifts, shared with the prize wheel it opens.
    SharedGiftList LdataArr = std::make_shared<GiftList>();
    // Failed gift requests of this home screen's life; never reset.
    int requestLotterynum = 0;
    LatestRequest m_giftsRequest{this};
    LatestRequest m_bannersRequest{this};
    // The invitation: the dim layer over the window and the card in it.
    QPointer<View> _backView;
    View *LotteryView = nullptr;
    QPointer<Label> tishiLab;
    QPointer<Label> choujiangLab;
    ProgressHud *hud = nullptr;
    // The menus last opened, while they are open.
    QPointer<MenueCoverView> menue;
    QPointer<CoverView> coverV;

    View *headerView = nullptr;
    View *infoView = nullptr;
    Label *moneyLab = nullptr;
    Label *peopleLab = nullptr;
    Label *earningRate = nullptr;
    ScrollView *caiTypeScrollView = nullptr;
    QStringList caiTypeBtnImgs;
    QPointer<ImageView> backTiShiImg;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftMenuBtnClick() override;
    void rightMenuBtnClick() override;

private:
    void adView(View &banner, int num) override;
    void applyConfiguration(const QJsonObject &config);
    void offerReconnect();
    void pushGrades(qint64 lotteryId);
    // Runs `open` now for a signed-in member, else after a sign-in through the pop-up.
    void whenSignedIn(void (HallViewController::*open)());
    void openSideMenu();
    // Refreshes the open menus' facts and dot.
    void refreshMenus();

    // Moves a part below the banner down by the marquee's room.
    static void shiftDown(View *part);

    QPointer<WPAdView> m_adView;
    Mytable *m_table = nullptr;
    QPointer<ImageView> m_laba;
    // The parts below the banner have made room for the marquee.
    bool m_shifted = false;
    // A top notice is asked, waiting behind another pop-up or showing.
    bool m_topNoticeOpen = false;
};
