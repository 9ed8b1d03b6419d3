/*
 * Slides a betting sheet up over the room and turns a chosen rule and a typed amount into an
 * order. The three picker pages report their choices through blocks into separate models, and
 * m_scrollIndex decides which of them goTouZhu uses. The amount passes BetChecks before BetOrders
 * sends the order, and the signals of BetOrders unlock the bet button and lower the sheet.
 * Building, opening and closing share placeViews, so the open and closed positions are kept in one
 * place.
 */
#include "chatroom/views/BettingPanel.h"

#include "Common/Common.h"
#include "agency/BackWaterRule.h"
#include "betting/DanShuangImageView.h"
#include "betting/PeiLvInfoView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "chatroom/BetChecks.h"
#include "chatroom/BetOrders.h"
#include "chatroom/BettingRoom.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"

#include <QPointer>
#include <cmath>

namespace {

constexpr double kPanelSlideSeconds = 0.35;
constexpr qreal kPanelMargin = 19;
constexpr qreal kPanelArrowSize = 44;
constexpr qreal kAmountBarHeight = 100;
// Chosen so that the bar travels as far as the pickers: 100 + 205 = 305 on ordinary screens and
// 120 + 205 = 325 on tall ones. Change it together with pickerHeight() and the bar's open
// position, or the two drift apart during the slide.
constexpr qreal kAmountBarClosedBelow = 205;
// Has to agree with the pages laid out in buildTouZhuView and the cases in pageRule().
constexpr int kPickerPages = 3;

void panelAlert(const QString &text)
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, {});
}

Button *panelImageButton(const QRectF &frame, const QString &normal, const QString &highlighted)
{
    auto *button = new Button(frame);
    button->setBackgroundImage(Images::named(normal), Button::State::Normal);
    button->setBackgroundImage(Images::named(highlighted), Button::State::Highlighted);
    return button;
}

View *panelArrow(qreal x, const QString &picture, std::function<void()> action)
{
    auto *arrow = new View(QRectF(x, 0, kPanelArrowSize, kPanelArrowSize));
    auto *image = new ImageView(QRectF(12, 12, 20, 20));
    image->setImageNamed(picture);
    arrow->addSubview(image);
    // The button fills the whole 44-point square over a 20-point picture, so the touch area is
    // larger than what is seen.
    auto *button = new Button(arrow->bounds());
    button->setAction(std::move(action));
    arrow->addSubview(button);
    return arrow;
}

}  // namespace

qreal BettingPanel::pickerHeight() { return Screen::isTallScreen() ? 325 : 305; }

BettingPanel::BettingPanel(BettingRoom &room, QWidget *parent)
    : View(Screen::bounds(), parent), m_room(room), m_orders(new BetOrders(room, this))
{
    buildTouZhuView();
    // Undoes the lock that goTouZhu puts on the bet button. Acceptance and failure both lower the
    // panel.
    connect(m_orders, &BetOrders::betAnswered, this, &BettingPanel::restoreBetButton);
    connect(m_orders, &BetOrders::betAccepted, this, &BettingPanel::makeTouZhuViewDown);
    connect(m_orders, &BetOrders::betFailed, this, &BettingPanel::makeTouZhuViewDown);
}

View *BettingPanel::hitTest(const QPointF &point)
{
    View *hit = View::hitTest(point);
    // The panel spans the whole screen even when its contents are lowered. Returning nullptr for a
    // hit on the panel itself lets the touch go on to the room behind, while its subviews still
    // receive theirs.
    return hit == this ? nullptr : hit;
}

void BettingPanel::buildTouZhuView()
{
    const qreal width = Screen::width();
    const qreal pageWidth = width - 2 * kPanelMargin;
    const qreal height = pickerHeight();

    m_touZhuBackView = new Control(bounds());
    m_touZhuBackView->setBackgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.6f));
    m_touZhuBackView->setAlpha(0);
    m_touZhuBackView->setAction([this] { dismisTouZhuBackView(); });
    m_touZhuBackView->setAccessibleName(QStringLiteral("关闭"));  // a tap anywhere on it closes the panel
    // Added first, so the pickers, arrows and amount bar lie above it and take their own touches
    // instead of closing the panel.
    addSubview(m_touZhuBackView);

    m_touZhuScrollView = new ScrollView;
    m_touZhuScrollView->setPagingEnabled(true);
    m_touZhuScrollView->setBounces(false);
    m_touZhuScrollView->setShowsHorizontalScrollIndicator(false);
    // On a 375-point screen a page is 375 - 38 = 337 wide, and the three together 1011.
    m_touZhuScrollView->setContentSize(QSizeF(kPickerPages * pageWidth, height));
    m_touZhuScrollView->setScrollDelegate(this);
    addSubview(m_touZhuScrollView);

    m_danShuangImgView = new DanShuangImageView(QRectF(0, 0, pageWidth, height));
    m_shuZiImgView = new ShuZiImageView(QRectF(pageWidth, 0, pageWidth, height));
    m_teShuImgView = new TeShuImageView(QRectF(2 * pageWidth, 0, pageWidth, height));
    QPointer<BettingPanel> self(this);
    // The blocks are held by the pages, so they check that the panel still exists before storing a
    // choice. They are set before setRoomID below, so a choice reported from then on is kept.
    m_danShuangImgView->setTouZhuBlock([self](const PlayModel &rule) {
        if (self)
            self->m_danShuangModel = rule;
    });
    m_shuZiImgView->setTouZhuBlock([self](const PlayModel &rule) {
        if (self)
            self->m_shuZiModel = rule;
    });
    m_teShuImgView->setTouZhuBlock([self](const PlayModel &rule) {
        if (self)
            self->m_teShuModel = rule;
    });
    for (BetPickerPage *page : std::initializer_list<BetPickerPage *>{m_danShuangImgView, m_shuZiImgView, m_teShuImgView}) {
        page->setRoomID(m_room.roomID2());
        m_touZhuScrollView->addSubview(page);
    }

    addTouZhuHeaderView();
    // Starts in the closed position, without animation. This call also gives the scroll view its
    // first frame, as it was made without one.
    placeViews(false);
}

void BettingPanel::addTouZhuHeaderView()
{
    const qreal width = Screen::width();
    const qreal barWidth = width - 2 * kPanelMargin;
    // The x positions, 44 from either edge, match those in placeViews, which also supplies the
    // height.
    m_touLeftView = panelArrow(kPanelArrowSize, QStringLiteral("cjf-zuojiantou"), [this] { touLeftBtnClick(); });
    m_touRightView = panelArrow(width - 2 * kPanelArrowSize, QStringLiteral("cjf-youjiantou"), [this] {
        touRightBtnClick();
    });
    addSubview(m_touLeftView);
    addSubview(m_touRightView);

    m_touZhuBottomView = new Button(QRectF(kPanelMargin, 0, barWidth, kAmountBarHeight));
    m_touZhuBottomView->setBackgroundColor(Color::clear());
    addSubview(m_touZhuBottomView);

    auto *sheetButton = panelImageButton(QRectF((barWidth / 5 - 40) / 2 + 12, 5, 72, 32),
                                         QStringLiteral("cjf-tk-chongzhi"), QStringLiteral("cjf-tk-chongzhi-an"));
    sheetButton->setAction([this] { gotoRecharge(); });
    m_touZhuBottomView->addSubview(sheetButton);

    // Two 81-point buttons side by side. The pair ends at width - 56 in a bar of width - 38, so 18
    // points stay free at the right.
    auto *quick = new View(QRectF(width - 218, 5, 162, 32));
    m_touZhuBottomView->addSubview(quick);
    m_dsMinBtn = panelImageButton(QRectF(0, 0, 81, 32), QStringLiteral("zuixiao_liang"), QStringLiteral("zuixiao_an"));
    m_dsMaxBtn =
        panelImageButton(QRectF(81, 0, 81, 32), QStringLiteral("shuangbei_liang"), QStringLiteral("shuangbei_an"));
    for (Button *button : {m_dsMinBtn, m_dsMaxBtn}) {
        button->setTitleColor(Color::rgb(43, 166, 48));
        quick->addSubview(button);
    }
    m_dsMinBtn->setAction([this] { dsMinBtnClick(); });
    m_dsMaxBtn->setAction([this] { dsMxBtnClick(); });

    auto *caption = new Label(QRectF(12, kAmountBarHeight - 20 - 20, 58, 20));
    caption->setFont(Font::system(13));
    caption->setTextColor(Color::white());
    caption->setText(QStringLiteral("投注金额:"));
    m_touZhuBottomView->addSubview(caption);

    const qreal boxLeft = caption->frame().right() + 2;
    const qreal boxTop = kAmountBarHeight - 10 - 36;
    // With a 337-point bar the box starts at 12 + 58 + 2 = 72 and is 337 - 104 - 72 = 161 wide,
    // ending at 233. The 104 points hold a 12-point gap, the 74-point bet button and the same 18
    // points at the right as above.
    auto *box = new View(QRectF(boxLeft, boxTop, barWidth - 104 - boxLeft, 36));
    box->setBackgroundColor(Color::white());
    box->setCornerRadius(2);
    box->setBorderWidth(1);
    box->setBorderColor(QColor::fromRgbF(0.667f, 0.667f, 0.667f));
    m_touZhuBottomView->addSubview(box);
    m_textField = new TextField(QRectF(12, 0, box->frame().width() - 12, 36));
    m_textField->setFont(Font::system(17));
    m_textField->setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    m_textField->setReturnKeyType(TextField::ReturnKey::Done);
    m_textField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_textField->setOutsidePadRefused([] { panelAlert(BetChecks::notDigitsAlert()); });
    box->addSubview(m_textField);

    m_touZhuButton = panelImageButton(QRectF(box->frame().right() + 12, boxTop, 74, 36),
                                      QStringLiteral("img_cjf_tk_touzhu"), QStringLiteral("img_cjf_tk_touzhu_an"));
    m_touZhuButton->setAction([this] { goTouZhu(); });
    m_touZhuBottomView->addSubview(m_touZhuButton);
}

// Sets frames and alpha straight away; callers that want a slide run it inside an animation.
// Closed, the pickers start at the screen's bottom edge. On a screen 667 high that isn't tall,
// opening takes their top from 667 to 362 and the bar's from 872 to 567.
void BettingPanel::placeViews(bool open)
{
    const qreal width = Screen::width();
    const qreal height = Screen::height();
    const qreal pickers = pickerHeight();
    const qreal scrollTop = open ? height - pickers : height;
    m_touZhuBackView->setAlpha(open ? 1 : 0);
    m_touZhuScrollView->setFrame(QRectF(kPanelMargin, scrollTop, width - 2 * kPanelMargin, pickers));
    m_touLeftView->setFrame(QRectF(kPanelArrowSize, scrollTop + 10, kPanelArrowSize, kPanelArrowSize));
    m_touRightView->setFrame(QRectF(width - 2 * kPanelArrowSize, scrollTop + 10, kPanelArrowSize, kPanelArrowSize));
    const qreal barTop = open ? height - (Screen::isTallScreen() ? 120 : kAmountBarHeight) : height + kAmountBarClosedBelow;
    m_touZhuBottomView->setFrame(QRectF(kPanelMargin, barTop, width - 2 * kPanelMargin, kAmountBarHeight));
}

void BettingPanel::touZhuBtnClick()
{
    // Sent before the checks, so listeners hear of an attempt that is then refused too.
    emit openingAsked();
    if (!m_room.isGetPlayOddsSucc())
        return panelAlert(QStringLiteral("正在获取赔率"));
    if (m_room.isNotTouZhuTime())
        return panelAlert(QStringLiteral("还未到投注时间噢"));
    if (!takesBets(m_room.drawState()))
        return panelAlert(BetChecks::sealedAlert());
    // Set when the slide starts, so m_open tells where the panel is heading, not whether it has
    // arrived.
    m_open = true;
    Animation::animate(this, kPanelSlideSeconds, [this] { placeViews(true); }, [this](bool) {
        m_room.addbackTiShiPeiLvImgChat();
    });
}

// Leaves the typed amount and the chosen rules alone, so they are still there at the next opening
// unless goTouZhu has cleared the field.
void BettingPanel::makeTouZhuViewDown()
{
    if (m_textField->isFirstResponder())
        m_textField->resignFirstResponder();
    m_open = false;
    Animation::animate(this, kPanelSlideSeconds, [this] { placeViews(false); });
}

void BettingPanel::touLeftBtnClick()
{
    if (m_scrollIndex == 0)
        return;
    // The index moves before the scrolling does, so a second quick tap counts from the target
    // page. The end of the animation then sets it again from the real offset.
    --m_scrollIndex;
    scrollToIndex();
}

void BettingPanel::touRightBtnClick()
{
    if (m_scrollIndex == kPickerPages - 1)
        return;
    ++m_scrollIndex;
    scrollToIndex();
}

void BettingPanel::scrollToIndex()
{
    // The scroll view is one page wide, so index 2 at 337 points gives an offset of 674.
    const QPointF offset(m_touZhuScrollView->width() * m_scrollIndex, m_touZhuScrollView->contentOffset().y());
    m_touZhuScrollView->setContentOffset(offset, true);
}

void BettingPanel::scrollViewDidEndDecelerating(ScrollView &scrollView)
{
    // A swipe ends here and an arrow's scroll in the method below; both must leave the index
    // matching the page shown.
    scrollViewDidEndScrollingAnimation(scrollView);
}

void BettingPanel::scrollViewDidEndScrollingAnimation(ScrollView &scrollView)
{
    if (&scrollView != m_touZhuScrollView)
        return;
    // The divisor has to equal the page width used in buildTouZhuView: 674 / 337 gives page 2, and
    // an offset of 500 counts as page 1.
    m_scrollIndex = int(std::trunc(scrollView.contentOffset().x() / (Screen::width() - 2 * kPanelMargin)));
}

void BettingPanel::gotoRecharge()
{
    if (!m_room.isGetPeiLuInfo())
        return panelAlert(QStringLiteral("正在获取赔率信息"));
    if (m_textField->isFirstResponder())
        m_textField->resignFirstResponder();
    // Needs the odds information to have arrived, as the sheet is built from the room's arrays at
    // this moment.
    auto *sheet = new PeiLvInfoView(Screen::bounds(), m_room.daxiaoArr(), m_room.descriptionStr(), false);
    sheet->setRoom_level(m_room.room_level());
    QPointer<BettingPanel> self(this);
    sheet->setHuiShuiBlock([self](const QString &) {
        if (!self)
            return;
        // The navigation controller is looked up when the block runs, not when the sheet opens,
        // and may be null.
        if (NavigationController *navigation = self->m_room.roomNavigationController())
            navigation->pushViewController(new BackWaterRule, true);
    });
    // Placed beside the panel rather than inside it, so it lies above the room's views; without a
    // superview the sheet shows itself.
    if (View *roomView = superview())
        roomView->addSubview(sheet);
    else
        sheet->show();
}

void BettingPanel::dsMinBtnClick()
{
    const BetChecks::QuickAmount quick = BetChecks::dsMinBtnClick(m_room.remainText(), m_room.minBetMoney());
    // An empty field value means that the typed text stays; it doesn't mean clearing it.
    if (quick.field)
        m_textField->setText(*quick.field);
    if (quick.toast == BetChecks::QuickAmount::Toast::Short)
        Common::showLoginXmppSuccView(quick.toastText);
}

void BettingPanel::dsMxBtnClick()
{
    const BetChecks::QuickAmount quick =
        BetChecks::dsMxBtnClick(m_textField->text(), m_room.remainText(), m_room.singleBet());
    if (quick.toast == BetChecks::QuickAmount::Toast::Long)
        Common::showNoNetWorkView(quick.toastText);
    if (quick.field)
        m_textField->setText(*quick.field);
}

// Empty until the page shown has reported a choice, which goTouZhu treats as odds still loading.
std::optional<PlayModel> BettingPanel::pageRule() const
{
    switch (m_scrollIndex) {
    case 0:
        return m_danShuangModel;
    case 1:
        return m_shuZiModel;
    default:
        return m_teShuModel;
    }
}

void BettingPanel::goTouZhu()
{
    if (m_textField->isFirstResponder())
        m_textField->resignFirstResponder();
    const BetChecks::Verdict verdict = BetChecks::goTouZhu(m_textField->text(), m_room.drawState(),
                                                           m_room.remainText(), m_room.minBetMoney(),
                                                           m_room.singleBet());
    // A sealed draw lowers the panel before the alert. The other refusals keep it open with the
    // amount in place, so the player can correct it.
    switch (verdict.kind) {
    case BetChecks::Verdict::Kind::Pass:
        break;
    case BetChecks::Verdict::Kind::Sealed:
        makeTouZhuViewDown();
        return panelAlert(verdict.text);
    case BetChecks::Verdict::Kind::Balance:
        return CustomAlertView::sharedAlert()->yuebuzuViewWithTitle(QStringLiteral("提示"), verdict.text, {});
    default:
        return panelAlert(verdict.text);
    }
    // A rule without odds (or a page never filled) has nothing to send.
    const std::optional<PlayModel> rule = pageRule();
    // The third page asks for odds text with 2, the first two with 1. No chosen rule and a rule
    // without odds both end up empty here.
    const std::optional<QString> oddsText = rule ? rule->oddsText(m_scrollIndex == 2 ? 2 : 1) : std::nullopt;
    if (!oddsText)
        return panelAlert(QStringLiteral("正在获取赔率"));
    m_playModel = rule;

    // Locked before sending, so a second tap can't place another order while this one is
    // unanswered. Each return above comes before the lock, since betAnswered is what lifts it.
    m_touZhuButton->setBackgroundImage(Images::named(QStringLiteral("img_cjf_tk_touzhu_hui")), Button::State::Normal);
    m_touZhuButton->setUserInteractionEnabled(false);
    // The field can be cleared already, because the order takes its amount from the verdict.
    m_textField->setText({});

    BetOrder values;
    values.betName = rule->Name();
    values.ruleId = rule->Id();
    values.oddsText = *oddsText;
    values.money = verdict.money;
    // Read at sending time, so the order carries the room's current issue rather than the one from
    // when the panel opened.
    values.issue = m_room.currentIssue();
    values.playId = rule->PlayId();
    m_orders->sendBet(m_orders->orderFor(values));
}

void BettingPanel::restoreBetButton()
{
    // Both halves of the lock in goTouZhu, the grey picture and the blocked touches, have to be
    // undone together.
    m_touZhuButton->setBackgroundImage(Images::named(QStringLiteral("img_cjf_tk_touzhu")), Button::State::Normal);
    m_touZhuButton->setUserInteractionEnabled(true);
}

// Hands over the rules of the three pages, whichever page is showing, since the order starts from
// a card and not from the pickers.
void BettingPanel::genTouZhu(const MessageModel &card) { m_orders->genTouZhu(card, rulePages()); }

QList<QList<PlayModel>> BettingPanel::rulePages() const
{
    // Same order as the page indexes: 0, 1 and 2.
    return {m_danShuangImgView->dataArr(), m_shuZiImgView->dataArr(), m_teShuImgView->dataArr()};
}

bool BettingPanel::isFillingPickers() const
{
    // One page still filling is enough for true; until this turns false, rulePages() may be
    // incomplete.
    return m_danShuangImgView->isFilling() || m_shuZiImgView->isFilling() || m_teShuImgView->isFilling();
}
