#pragma once
#include "betting/PlayModel.h"
#include "platform/views/ScrollView.h"
#include "platform/views/View.h"

#include <optional>

class BetOrders;
class BettingRoom;
class Button;
class Control;
class DanShuangImageView;
class MessageModel;
class ShuZiImageView;
class TeShuImageView;
class TextField;

// The room's betting panel: a dimmed backdrop, the three bet pickers as
// horizontal pages with arrows, and the amount bar with the odds-sheet
// button, the quick amounts, the amount field and the bet button. It covers
// the room's screen but takes touches only on what it shows; closed, it
// lies below the screen. The room feeds it through BettingRoom and fills the
// pickers with their odds.
class BettingPanel : public View, public ScrollViewDelegate {
    Q_OBJECT
public:
    explicit BettingPanel(BettingRoom &room, QWidget *parent = nullptr);

    // Opens the panel after its checks (the input bar's bet button).
    void touZhuBtnClick();
    void makeTouZhuViewDown();
    void dismisTouZhuBackView() { makeTouZhuViewDown(); }
    void touLeftBtnClick();
    void touRightBtnClick();
    // Opens the room's odds sheet over the panel.
    void gotoRecharge();
    void dsMinBtnClick();
    void dsMxBtnClick();
    // Checks the amount and sends the order for the rule of the page shown.
    void goTouZhu();
    // The follow of another member's bet card, after its confirmation.
    void genTouZhu(const MessageModel &card);
    // The rules of the three pickers, in page order.
    QList<QList<PlayModel>> rulePages() const;
    // A picker's rules are still being read.
    bool isFillingPickers() const;

    bool isOpen() const { return m_open; }
    int scrollIndex() const { return m_scrollIndex; }
    // The rule last selected on page 0, 1 and 2.
    const std::optional<PlayModel> &danShuangModel() const { return m_danShuangModel; }
    const std::optional<PlayModel> &shuZiModel() const { return m_shuZiModel; }
    const std::optional<PlayModel> &teShuModel() const { return m_teShuModel; }
    const std::optional<PlayModel> &playModel() const { return m_playModel; }

    DanShuangImageView *danShuangImgView() const { return m_danShuangImgView; }
    ShuZiImageView *shuZiImgView() const { return m_shuZiImgView; }
    TeShuImageView *teShuImgView() const { return m_teShuImgView; }
    ScrollView *touZhuScrollView() const { return m_touZhuScrollView; }
    Control *touZhuBackView() const { return m_touZhuBackView; }
    View *touLeftView() const { return m_touLeftView; }
    View *touRightView() const { return m_touRightView; }
    Button *touZhuBottomView() const { return m_touZhuBottomView; }
    Button *dsMinBtn() const { return m_dsMinBtn; }
    Button *dsMaxBtn() const { return m_dsMaxBtn; }
    Button *touZhuButton() const { return m_touZhuButton; }
    TextField *textField() const { return m_textField; }
    BetOrders *orders() const { return m_orders; }

    // The picker area's height: 305 points, 325 on the tall screen.
    static qreal pickerHeight();

    View *hitTest(const QPointF &point) override;

    // ScrollViewDelegate, for the pickers' scroll view.
    void scrollViewDidEndDecelerating(ScrollView &scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView &scrollView) override;

signals:
    // The bet button of the input bar was pressed: the room lowers its input bar first.
    void openingAsked();

private:
    void buildTouZhuView();
    void addTouZhuHeaderView();
    void placeViews(bool open);
    void scrollToIndex();
    void restoreBetButton();
    std::optional<PlayModel> pageRule() const;

    BettingRoom &m_room;
    BetOrders *m_orders;
    Control *m_touZhuBackView = nullptr;
    ScrollView *m_touZhuScrollView = nullptr;
    DanShuangImageView *m_danShuangImgView = nullptr;
    ShuZiImageView *m_shuZiImgView = nullptr;
    TeShuImageView *m_teShuImgView = nullptr;
    View *m_touLeftView = nullptr;
    View *m_touRightView = nullptr;
    Button *m_touZhuBottomView = nullptr;
    Button *m_dsMinBtn = nullptr;
    Button *m_dsMaxBtn = nullptr;
    Button *m_touZhuButton = nullptr;
    TextField *m_textField = nullptr;
    int m_scrollIndex = 0;
    bool m_open = false;
    std::optional<PlayModel> m_danShuangModel;
    std::optional<PlayModel> m_shuZiModel;
    std::optional<PlayModel> m_teShuModel;
    std::optional<PlayModel> m_playModel;
};
