/*
 * Shows three grade cards for one lottery and leads from a card into that grade's rooms.
 * viewDidLoad builds the table and bar, fills the table's header with cards carrying placeholder
 * texts, then asks for the grades. The reply becomes RoomModels on a worker, and fillCards writes
 * them over the placeholders. Cards, label lists and m_dataArr share one position, so a tap finds
 * its grade by taking the base tag off the button's tag.
 */
#include "lobby/HouseGradesViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "agency/BackWaterRule.h"
#include "betting/Lottery.h"
#include "betting/PeiLvInfoView.h"
#include "chatroom/RoomApi.h"
#include "lobby/HouseListViewController.h"
#include "lobby/LobbyApi.h"
#include "lobby/OverlaidRequest.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "ui/CustomAlertView.h"
#include "ui/Mytable.h"

#include <QJsonObject>
#include <QPointer>

namespace {

constexpr int kCards = 3;
// Tags are a base plus the card's position: cards 1000 to 1002, odds buttons 10000 to 10002. The
// ranges must not meet, because fillCards looks a card up by tag in the header, where the odds
// buttons sit too.
constexpr int kCardTag = 1000;
constexpr int kOddsTag = 10000;
constexpr qreal kSlant = 12;
constexpr qreal kCardGap = 5;
constexpr QSizeF kOddsButton(76, 25);
constexpr qreal kIconSide = 16;

const QString &fetching()
{
    static const QString text = QStringLiteral("获取中");
    return text;
}

bool narrowScreen() { return Screen::width() == 320; }

qreal cardHeight() { return Screen::width() * 154 / 320; }

qreal firstCardTop() { return Screen::isTallScreen() ? 98 : 74; }

qreal stripHeight() { return Screen::width() * 43 / 320; }

Label *slantedLabel(const QRectF &frame, qreal size, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(size));
    label->setSlantAngle(kSlant);
    label->setTextColor(color);
    label->setText(fetching());
    return label;
}

void showTip(const QString &text)
{
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text, CustomAlertView::OkBlock{});
}

}  // namespace

HouseGradesViewController::HouseGradesViewController(QObject *parent) : ViewController(parent) {}

// The order matters: setNavgationView makes headerView, which buildContentView fills, and the
// request needs httpManger and the label lists that fillCards indexes. The lottery id has to be
// set by now, as the title picture and the request read it.
void HouseGradesViewController::viewDidLoad()
{
    setNavgationView();
    httpManger = new AFHttpRequestManager(this);
    buildContentView();
    requsetPeoNumData();
}

// requsetPeoNumData gives up silently without a network, so the notice comes from here, again at
// each return to the screen.
void HouseGradesViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (AppState::shared()->isNotReachable())
        Common::showNoNetWorkView(QStringLiteral("哎呦,网络开小差了"));
}

void HouseGradesViewController::setNavgationView()
{
    view()->setBackgroundColor(Color::rgb(235, 235, 235));
    m_table = new Mytable(Screen::bounds());
    m_table->setBackgroundColor(Color::clear());
    // The cards may reach below the screen less the bar's 64 points; none is cut.
    const qreal cardsBottom = firstCardTop() + kCards * (cardHeight() + kCardGap);
    // At 320 by 568 the cards end at 74 + 3 x 159 = 551 while the screen leaves 504, so the header
    // is 551 high and scrolls. On a tall 375 by 812 screen they end near 654, and 748 wins.
    headerView = new View(QRectF(0, 0, Screen::width(), qMax(Screen::height() - 64, cardsBottom)));
    m_table->setTableHeaderView(headerView);
    m_table->setTableFooterView(new View);
    view()->addSubview(m_table);

    const bool tall = Screen::isTallScreen();
    // Added after the table, so the bar lies over cards scrolled up beneath it.
    auto *bar = new ImageView(QRectF(0, 0, Screen::width(), tall ? 88 : 82));
    bar->setImageNamed(tall ? QStringLiteral("navback_iphonex") : QStringLiteral("navback"));
    bar->setUserInteractionEnabled(true);
    view()->addSubview(bar);
    const Lottery lottery = lotteryOf(m_lotteryID);
    const QString titleImage = lottery == Lottery::Beijing  ? QStringLiteral("img_beijing28_zi")
                               : lottery == Lottery::Canada ? QStringLiteral("img_jiananda28_zi")
                                                            : QString();
    auto *title = new ImageView(QRectF((Screen::width() - 77) / 2, tall ? 50 : 30, 77, 24));
    if (!titleImage.isEmpty())
        title->setImageNamed(titleImage);
    bar->addSubview(title);
    auto *back = new Button(QRectF(0, tall ? 40 : 20, 44, 44));
    back->setImage(Images::named(QStringLiteral("back")));
    back->setAction([this] { leftMenuBtnClick1(); });
    bar->addSubview(back);
}

void HouseGradesViewController::buildContentView()
{
    // One name per card, also the stem of its strip's picture, as in initialHouse_di. Raising
    // kCards without adding a name here would leave a null entry.
    static const char *const backgrounds[kCards] = {"initialHouse", "intermediateHose", "standardHouse"};
    const qreal width = Screen::width();
    const qreal height = cardHeight();
    const qreal strip = stripHeight();
    const bool narrow = narrowScreen();
    qreal top = firstCardTop();
    for (int i = 0; i < kCards; ++i, top += height + kCardGap) {
        auto *card = new Button(QRectF(0, top, width, height));
        card->setTag(kCardTag + i);
        const QString background = QString::fromLatin1(backgrounds[i]);
        card->setBackgroundImage(Images::named(background));
        card->setAction([this, card] { gradesBtnClick(card); });
        headerView->addSubview(card);

        auto *stripView = new ImageView(QRectF(0, height - strip, width, strip));
        stripView->setImageNamed(background + QStringLiteral("_di"));
        card->addSubview(stripView);

        Label *name = slantedLabel(QRectF(20, height * 0.2, width - 130, 30), narrow ? 18 : 21, Color::white());
        card->addSubview(name);
        m_houseNameLabArr.append(name);
        Label *note = slantedLabel(QRectF(20, height * 0.2 + 34, width - 40, 22), narrow ? 14 : 16,
                                   Color::rgb(252, 255, 0));
        card->addSubview(note);
        m_houseInfLabArr.append(note);

        // With a card 154 high and a strip of 43, the strip begins at 111 and this label at 122.5,
        // centred in it. The horizontal place is provisional; fitPeopleLabel sets it.
        auto *people = new Label(QRectF(0, height - strip + (strip - 20) / 2, 100, 20));
        people->setFont(Font::system(15));
        people->setTextColor(Color::rgb(255, 218, 137));
        people->setTextAlignment(Qt::AlignRight);
        people->setText(QStringLiteral("0 人"));
        card->addSubview(people);
        m_peopleNumLabs.append(people);
        auto *icon = new ImageView(QRectF(0, people->frame().center().y() - kIconSide / 2, kIconSide, kIconSide));
        icon->setImageNamed(QStringLiteral("xl-rs"));
        card->addSubview(icon);
        m_peopleImgViews.append(icon);
        fitPeopleLabel(i);

        auto *odds = new Button(QRectF(QPointF(width - kOddsButton.width() - 10, 10), kOddsButton));
        odds->setTag(kOddsTag + i);
        odds->setImage(Images::named(QStringLiteral("img_peilvshuoming")));
        odds->setImage(Images::named(QStringLiteral("img_peilvshuoming_an")), Button::State::Highlighted);
        odds->setAction([this, odds] { peiLvIfoBtnClick(odds); });
        card->addSubview(odds);
    }
}

// Keeps the text's right end 15 points from the screen's edge. A text measured at 40 on a 320-wide
// screen puts the label at 265 to 305 and the 16-wide icon at 245 to 261. Call it again after
// changing the count, as the frame doesn't follow by itself.
void HouseGradesViewController::fitPeopleLabel(int card)
{
    Label *people = m_peopleNumLabs.at(card);
    Label measure;
    // Measured at 16 points although the label draws at 15, which leaves a little slack around the
    // text; widths over 100 are held at 100.
    measure.setFont(Font::system(16));
    measure.setText(people->text());
    const qreal textWidth = qMin<qreal>(100, measure.sizeThatFits(QSizeF(100, 0)).width());
    QRectF frame = people->frame();
    // setLeft keeps the right edge and so alters the width; the width has to be set after it.
    frame.setLeft(Screen::width() - 15 - textWidth);
    frame.setWidth(textWidth);
    people->setFrame(frame);
    ImageView *icon = m_peopleImgViews.at(card);
    QRectF iconFrame = icon->frame();
    iconFrame.moveRight(frame.left() - 4);
    icon->setFrame(iconFrame);
}

void HouseGradesViewController::requsetPeoNumData()
{
    if (AppState::shared()->isNotReachable())
        return;
    // Emptying the list first makes taps on cards and odds buttons do nothing until the new grades
    // are in, since their index check fails. The texts on the cards stay as they were.
    m_dataArr.clear();
    const QPointer<QObject> request = m_gradesRequest.start();
    // A lottery other than Beijing asks under 34, an unknown id included.
    const qint64 parentID = lotteryOf(m_lotteryID) == Lottery::Beijing ? 1 : 34;
    getUnderOverlay(*httpManger, this, LobbyApi::getRoomByParentID(parentID, m_lotteryID), [this, request](const QJsonObject &reply) {
        const QJsonValue result = reply.value(QStringLiteral("result"));
        if (!request || !result.isArray())
            return;
        // The grades are built on a worker; only the latest request's fill the cards.
        dispatch::globalAsync(request, [result] { return gradesOf(result.toArray()); },
                              [this](QList<RoomModel> grades) { fillCards(std::move(grades)); });
    });
}

// Uses no member, so it can run off the main thread. An entry is appended whatever the element
// holds, which keeps positions equal to the reply's.
QList<RoomModel> HouseGradesViewController::gradesOf(const QJsonArray &array)
{
    QList<RoomModel> grades;
    grades.reserve(array.size());
    for (const QJsonValue &dictionary : array) {
        RoomModel grade;
        grade.setValuesForKeysWithDictionary(dictionary);
        grades.append(std::move(grade));
    }
    return grades;
}

// The reply's order decides the card: grade 0 fills the top one. With two grades the third card
// keeps its earlier texts; a fourth grade stays in m_dataArr without a card.
void HouseGradesViewController::fillCards(QList<RoomModel> grades)
{
    dispatch::releaseOffMain(m_dataArr);
    m_dataArr = std::move(grades);
    for (int i = 0; i < kCards && i < m_dataArr.size(); ++i) {
        const RoomModel &grade = m_dataArr.at(i);
        m_houseNameLabArr.at(i)->setText(grade.title());
        // The card is called by its grade's name; the line and count under it are read apart.
        if (auto *card = qobject_cast<Button *>(headerView->viewWithTag(kCardTag + i)))
            card->setAccessibleName(grade.title());
        m_houseInfLabArr.at(i)->setText(QStringLiteral("(%1)").arg(grade.content()));
        m_peopleNumLabs.at(i)->setText(QStringLiteral("%1 人").arg(grade.online_num()));
        fitPeopleLabel(i);
    }
}

void HouseGradesViewController::gradesBtnClick(Button *button)
{
    if (AppState::shared()->isNotReachable()) {
        Common::showNoNetWorkView(QStringLiteral("请检查您的网络"));
        return;
    }
    // Tag 1002 gives index 2, the third card. The range check covers taps before the grades arrive
    // and cards without a grade.
    const int index = button->tag() - kCardTag;
    if (index >= 0 && index < m_dataArr.size())
        requestIsCanGoRoom(m_dataArr.at(index));
}

void HouseGradesViewController::requestIsCanGoRoom(const RoomModel &grade)
{
    // The id is taken out now because grade refers into m_dataArr, which a new request may empty
    // before the reply comes. It becomes the parent id under which the next screen asks for its
    // rooms.
    const qint64 parentID = Strings::integerValue(QJsonValue(grade.ID()));
    getUnderOverlay(
        *httpManger, this, LobbyApi::getIsEnterRoom(grade.ID()),
        [this, parentID](const QJsonObject &reply) {
            switch (Strings::integerValue(reply.value(QStringLiteral("flag")))) {
            case 1: {
                auto *list = new HouseListViewController;
                list->setLotteryID(m_lotteryID);
                list->setParentID(parentID);
                // Both ids are set before the push, as the list's viewDidLoad sends its request
                // with them. Without a navigation controller nothing would take the list over, so
                // it is deleted.
                if (NavigationController *navigation = navigationController())
                    navigation->pushViewController(list, true);
                else
                    delete list;
                break;
            }
            case -2:
            case -3:
            case -4:
                // The HTTP client shows its own pop-up for the sign-out codes.
                break;
            default:
                showTip(ServerRecord::fieldText(reply.value(QStringLiteral("msg"))));
                break;
            }
        },
        [] { showTip(QStringLiteral("请检查您的网络")); });
}

void HouseGradesViewController::peiLvIfoBtnClick(Button *button)
{
    const int index = button->tag() - kOddsTag;
    if (index >= 0 && index < m_dataArr.size())
        requsetPeiLuInfo(m_dataArr.at(index).ID());
}

void HouseGradesViewController::requsetPeiLuInfo(const QString &gradeID)
{
    // A reply whose flag isn't 1 is dropped silently. A result that isn't an array becomes an
    // empty row list, and the sheet still opens.
    getUnderOverlay(*httpManger, this, RoomApi::getRoomRuleInfo(gradeID), [this](const QJsonObject &reply) {
        if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
            return;
        goPeiLvIfoView(reply.value(QStringLiteral("result")).toArray(),
                       ServerRecord::fieldText(reply.value(QStringLiteral("description"))));
    });
}

void HouseGradesViewController::goPeiLvIfoView(const QJsonArray &rows, const QString &description)
{
    auto *sheet = new PeiLvInfoView(Screen::bounds(), rows, description, false);
    sheet->setBackgroundColor(Color::rgb(0, 0, 0, 0.6));
    // Added to view() rather than to the header, so the sheet covers the bar as well and doesn't
    // scroll with the cards.
    view()->addSubview(sheet);
    // The sheet holds this block, so the block tests that the controller still exists when it
    // runs.
    QPointer<HouseGradesViewController> self(this);
    sheet->setHuiShuiBlock([self](const QString &) {
        if (!self)
            return;
        if (NavigationController *navigation = self->navigationController())
            navigation->pushViewController(new BackWaterRule, true);
    });
}

void HouseGradesViewController::leftMenuBtnClick1()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
