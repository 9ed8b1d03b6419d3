/*
 * Runs the wheel screen: it loads the gifts and the rules, lets the wheel spin and shows the red
 * packet over everything. One GiftList is shared by this screen, the wheel and the packet, so a
 * change made through one is seen by the others. At load, flagNum counts the answers still due,
 * and the last one lifts the veil and may open a packet left unopened. Later the wheel's end opens
 * the packet, a failed claim starts a new request for the gifts, and the "motai" notification
 * brings up the winners sheet.
 */
#include "prizes/LotteryViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "betting/ServerRecord.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextLayout.h"
#include "platform/views/Window.h"
#include "prizes/ChoujiangViewController.h"
#include "prizes/EView.h"
#include "prizes/GViewController.h"
#include "prizes/hongbao.h"
#include "ui/LoadVeil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <utility>

namespace {

// The height without extra room for long rules; both places that enlarge the scroll area start
// from this value, so their growth does not add up.
constexpr qreal contentHeight = 644;
constexpr qreal wheelSide = 286;
constexpr qreal backgroundTop = -200;
constexpr int unopenedType = 2;
// After a failed asking of the gifts again.
constexpr int giftsRetryMs = 3000;

// Used only to measure the box before the server's rules arrive; this text itself is not shown.
const QString builtInRules = QStringLiteral(
    "1、新注册用户,奖励一次抽奖机会;\n2、日充值达100元以上,可获得抽奖机会一次的;\n3、首日充值,次日抽奖;\n"
    "4、日充值量越大,得到稀有红包几率越大;\n5、本游戏中奖率100%;");

struct WheelPictures {
    QString background;
    QString header;
    qreal headerHeight = 0;
};

// The pictures and header height of the screen's width; none for a width
// without pictures of its own.
WheelPictures picturesForWidth(qreal width)
{
    if (width == 320)
        return {QStringLiteral("kaijiang5"), QStringLiteral("zhuanpan5"), 118};
    if (width == 375)
        return {QStringLiteral("kaijiang6"), QStringLiteral("zhuanpan6"), 139};
    if (width == 414)
        return {QStringLiteral("kaijiangp"), QStringLiteral("zhuanpan6p"), 153};
    // An unlisted width gets empty picture names and a header height of 0, so the wheel then
    // starts at the top of the scroll area.
    return {};
}

// Measures with a throwaway label, so the font, width and line spacing passed in decide how well
// the result fits the label that shows the text.
qreal heightOfText(const QString &text, const QFont &font, qreal width, qreal lineSpacing)
{
    Label measure;
    measure.setFont(font);
    measure.setNumberOfLines(0);
    measure.setLineSpacing(lineSpacing);
    measure.setText(text);
    return measure.sizeThatFits(QSizeF(width, TextLayout::kUnlimited)).height();
}

bool flagIsOne(const QJsonObject &reply) { return Strings::integerValue(reply.value(QStringLiteral("flag"))) == 1; }

QString levelLine(int level)
{
    static const QStringList lines{QStringLiteral("一星红包,金额随机"), QStringLiteral("二星红包,金额随机"),
                                   QStringLiteral("三星红包,金额随机"), QStringLiteral("四星红包,金额随机"),
                                   QStringLiteral("五星红包,金额随机")};
    // An empty result tells tanchuhongbao to leave the level label as it is.
    return level >= 1 && level <= 5 ? lines.at(level - 1) : QString();
}

}  // namespace

LotteryViewController::LotteryViewController(QObject *parent) : ViewController(parent) {}

// The observer's block holds `this` and has to go with the screen. The packet is moved into the
// key window when shown, so it is deleted here by hand; if it has already gone, the pointer is
// null and the delete does nothing.
LotteryViewController::~LotteryViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    delete bao.data();
}

void LotteryViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    const qreal barHeight = Screen::isTallScreen() ? 88 : 64;
    buildTopBar(barHeight);
    auto *scroll = new ScrollView(QRectF(0, barHeight, Screen::width(), Screen::height() - barHeight));
    scroll->setContentSize(QSizeF(Screen::width(), contentHeight));
    scroll->setShowsVerticalScrollIndicator(false);
    view()->addSubview(scroll);
    scView = scroll;
    // Creates eview, which the lines below use, and needs the buttons of buildTopBar and the
    // scroll view to exist already.
    buildContent();

    auto *packet = new hongbao(Screen::bounds());
    packet->setBackgroundColor(Color::clear());
    packet->beganAction(1);
    // Kept invisible until tanchuhongbao puts the packet into the window and sets its alpha to 1.
    packet->setAlpha(0);
    bao = packet;
    eview->actionAn = [this] { tanchuhongbao(); };
    packet->claimFailed = [this] { askGiftsAgain(); };
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("motai"), [this](const QVariant &) { prentVC(); });
    m_veil = LoadVeil::showForRequest(this);

    // A list handed in beforehand leaves only the rules to wait for; otherwise the gifts and the
    // rules make two answers. The count is set before either request is sent, as countDown relies
    // on it.
    if (dataArr) {
        flagNum = 1;
    } else {
        flagNum = 2;
        dataArr = std::make_shared<GiftList>();
    }
    // Both get the same object, not a copy, so gifts that arrive later reach them without another
    // assignment.
    eview->dataArr = dataArr;
    bao->dataArr = dataArr;
    if (flagNum == 2)
        requestLottery();
    hongbaoguize();
}

void LotteryViewController::buildTopBar(qreal height)
{
    auto *bar = new View(QRectF(0, 0, Screen::width(), height));
    bar->setBackgroundColor(QColor::fromRgbF(1.0f, 0.416f, 0.0f));
    view()->addSubview(bar);
    const qreal top = height - 44;

    auto *back = new Button(QRectF(5, top, 44, 44));
    back->setImage(Images::named(QStringLiteral("fanhuibtn")));
    back->setAction([this] { popView(); });
    bar->addSubview(back);
    backButton = back;

    auto *title = new Label(QRectF(60, top, Screen::width() - 120, 44));
    title->setText(QStringLiteral("大转盘"));
    title->setTextColor(Color::white());
    title->setFont(Font::bold(17));
    title->setTextAlignment(Qt::AlignCenter);
    bar->addSubview(title);

    auto *record = new Button(QRectF(Screen::width() - 85, top + 9, 75, 26));
    record->setBackgroundImage(Images::named(QStringLiteral("img_chouijangjilu_anniu")));
    record->setBackgroundImage(Images::named(QStringLiteral("img_chouijangjilu_anniu_an")), Button::State::Highlighted);
    record->setAction([this] { choujiangjilu(); });
    bar->addSubview(record);
    recordButton = record;
}

void LotteryViewController::buildContent()
{
    const qreal width = Screen::width();
    const WheelPictures pictures = picturesForWidth(width);
    auto *background = new ImageView(QRectF(0, backgroundTop, width, 960));
    background->setImageNamed(pictures.background);
    scView->addSubview(background);
    imgView = background;
    auto *header = new ImageView(QRectF(0, 0, width, pictures.headerHeight));
    header->setImageNamed(pictures.header);
    scView->addSubview(header);

    // At a width of 375 the wheel starts at x (375 - 286) / 2 = 44.5 and y 139, ends at 425, and
    // the rules box begins at 445.
    eview = new EView(QRectF((width - wheelSide) / 2, pictures.headerHeight, wheelSide, wheelSide));
    // The wheel locks these two buttons during a spin.
    eview->fanhui = backButton.data();
    eview->jilu = recordButton.data();
    scView->addSubview(eview);

    const qreal boxTop = eview->frame().bottom() + 20;
    auto *caption = new Label(QRectF(10, boxTop - 24, 120, 20));
    caption->setText(QStringLiteral("规则说明:"));
    caption->setFont(Font::bold(14));
    caption->setTextColor(Color::rgb(51, 51, 51));
    scView->addSubview(caption);

    auto *box = new Label(QRectF(10, boxTop, width - 20, 0));
    box->setHidden(true);
    box->setUserInteractionEnabled(false);
    box->setTextColor(Color::white());
    box->setFont(Font::system(13));
    box->setLineSpacing(6);
    box->setNumberOfLines(0);
    box->setBackgroundColor(QColor::fromRgbF(1.0f, 0.416f, 0.0f));
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    const qreal builtInHeight = heightOfText(builtInRules, Font::system(15.7), width - 37, 0);
    box->setFrame(QRectF(10, boxTop, width - 20, builtInHeight));
    // Only the part above 150 is added: a box 180 high makes the content 644 + 30 = 674 high.
    if (builtInHeight > 150) {
        scView->setContentSize(QSizeF(width, contentHeight + builtInHeight - 150));
        background->setFrame(QRectF(0, backgroundTop, width, 900 + builtInHeight - 150));
    }
    scView->addSubview(box);
    text = box;
}

// The spin button stays off until at least one gift has arrived. An accepted but empty answer
// still counts as accepted. A transport failure lifts the veil without counting down, so no packet
// opens by itself after it.
void LotteryViewController::requestLottery()
{
    setSpinEnabled(false);
    getGifts(
        [this](const std::optional<QList<LotteryModel>> &gifts) {
            if (gifts && !gifts->isEmpty()) {
                dataArr->append(*gifts);
                setSpinEnabled(true);
            }
            countDown(gifts.has_value());
        },
        [this] { removeVeil(); });
}

void LotteryViewController::askGiftsAgain()
{
    setSpinEnabled(false);
    // exchange sets the mark and returns its former value, so a second call during a running round
    // only switches the button off and does not start a parallel round.
    if (std::exchange(m_askingGiftsAgain, true))
        return;
    askGiftsUntilTheyArrive();
}

// Repeats every 3 seconds, without a limit, until the server accepts; a refusal and a transport
// failure both lead to the retry. An accepted empty list ends the round as well and leaves the
// button off.
void LotteryViewController::askGiftsUntilTheyArrive()
{
    // Captured by copy in the callbacks below, because they run after this method has returned.
    const auto retry = [this] {
        bao->giftsAskedAgain(false);
        dispatch::mainAfter(giftsRetryMs, this, [this] { askGiftsUntilTheyArrive(); });
    };
    getGifts(
        [this, retry](const std::optional<QList<LotteryModel>> &gifts) {
            if (!gifts)
                return retry();
            m_askingGiftsAgain = false;
            // The list is exchanged inside the shared object before the packet is told, so the
            // packet already finds the new gifts there.
            dataArr->replaceWith(*gifts);
            setSpinEnabled(!dataArr->isEmpty());
            bao->giftsAskedAgain(true);
        },
        retry);
}

// Keeps three outcomes apart: `answered` with a list, possibly empty, when the flag is 1;
// `answered` with nullopt for another flag; `failed` when the request itself fails.
void LotteryViewController::getGifts(std::function<void(std::optional<QList<LotteryModel>> gifts)> answered,
                                     std::function<void()> failed)
{
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/User/GetGift?memberid=%2")
            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid())),
        {}, this,
        [this, answered](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (!flagIsOne(envelope))
                return answered(std::nullopt);
            ServerRecord::listOffMain<LotteryModel>(this, envelope.value(QStringLiteral("gifts")),
                                                    [answered](QList<LotteryModel> gifts) { answered(std::move(gifts)); });
        },
        [failed](const QString &) { failed(); });
}

// The selected state only shows the grey picture; the tap is blocked by switching off interaction,
// so the two are set together.
void LotteryViewController::setSpinEnabled(bool enabled)
{
    eview->btn->setSelected(!enabled);
    eview->btn->setUserInteractionEnabled(enabled);
}

void LotteryViewController::hongbaoguize()
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/User/GetRuleContent?rule_type=1,2"), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            const bool accepted = flagIsOne(envelope);
            if (accepted) {
                const QJsonArray datas = envelope.value(QStringLiteral("datas")).toArray();
                // QJsonArray::at gives an undefined value past the end and toObject turns that
                // into an empty object, so a reply with fewer than two entries does not index out
                // of range.
                const auto content = [&datas](int index) {
                    return ServerRecord::fieldText(datas.at(index).toObject().value(QStringLiteral("content")));
                };
                // The first entry is the rules of this screen, the second the packet's text.
                showRules(content(0));
                hongbaoti = content(1);
                bao->lab->setText(hongbaoti);
            }
            // Comes after the texts are stored, since the last countdown may open the packet and
            // replace its label with the one for an unopened gift.
            countDown(accepted);
        },
        [this](const QString &) { removeVeil(); });
}

void LotteryViewController::showRules(const QString &rules)
{
    const qreal width = Screen::width();
    // Uses the font and spacing of the box itself. The width is 20 less than the box and the frame
    // is 20 higher than the text, which leaves a margin around it.
    const qreal h = heightOfText(rules, Font::system(13), width - 40, 6);
    text->setText(rules);
    text->setHidden(false);
    text->setFrame(QRectF(text->frame().topLeft(), QSizeF(width - 20, h + 20)));
    if (h > 120) {
        // With h 160 the growth is 160 + 20 - 120 = 60, so the content becomes 704 high and the
        // background 960. At 120 or less the sizes set by buildContent stay.
        const qreal growth = h + 20 - 120;
        scView->setContentSize(QSizeF(width, contentHeight + growth));
        imgView->setFrame(QRectF(0, backgroundTop, width, 900 + growth));
    }
}

// The gifts and the rules may arrive in either order, and only the answer that brings the count to
// 0 goes on. `accepted` is therefore the result of that last answer.
void LotteryViewController::countDown(bool accepted)
{
    if (--flagNum != 0)
        return;
    removeVeil();
    if (accepted && !dataArr->isEmpty() && dataArr->first().typeNumber() == unopenedType) {
        bao->lab->setText(QStringLiteral("未拆开的红包"));
        tanchuhongbao();
    }
}

// Reached from the countdown and from each failed request, so the veil may already be gone.
void LotteryViewController::removeVeil()
{
    if (m_veil)
        m_veil->dismissAndDelete();
}

// Shows the packet for the first gift, both after a spin and for an unopened packet found at load.
// With an empty list there is nothing to open.
void LotteryViewController::tanchuhongbao()
{
    if (dataArr->isEmpty())
        return;
    const LotteryModel gift = dataArr->first();
    bao->lab->setText(gift.typeNumber() == unopenedType ? QStringLiteral("未拆开的红包") : hongbaoti);
    Window *window = Window::key();
    // The key window, not this screen's view, so the packet also covers the navigation around it.
    window->addSubview(bao);
    window->bringSubviewToFront(bao);
    bao->setAlpha(1);
    bao->setScale(1);
    bao->backImg->setAlpha(1);
    bao->backImg->setScale(1);

    bao->setBackgroundColor(Color::clear());
    QPointer<hongbao> packet = bao;
    Animation::animate(packet, 0.1, [packet] { packet->setBackgroundColor(Color::rgb(0, 0, 0, 0.6)); });
    const QString line = levelLine(gift.levelNumber());
    // For a level outside 1 to 5 the label keeps its former text.
    if (!line.isEmpty())
        bao->levelLab->setText(line);

    // The starting point of the pop-in: from transparent at nine tenths of the size to opaque at
    // full size in 0.1 s. It has to be set before the animation begins.
    bao->backImg->setAlpha(0);
    bao->backImg->setScale(0.9);
    Animation::Options popIn;
    popIn.duration = 0.1;
    popIn.curve = Animation::easeOut();
    Animation::animate(packet, popIn, [packet] {
        packet->backImg->setAlpha(1);
        packet->backImg->setScale(1);
    });
}

void LotteryViewController::prentVC()
{
    auto *sheet = new GViewController;
    // The amount of the claim that opened the packet.
    sheet->moneyStr = bao ? bao->claimedMoney() : QString();
    // The sheet may be gone by the time the presentation reports back, so the block checks a
    // guarded pointer.
    QPointer<GViewController> shown(sheet);
    presentViewController(sheet, false, [this, shown] {
        if (shown)
            revealSheet(shown);
    });
}

void LotteryViewController::revealSheet(GViewController *sheet)
{
    // Fires at once and then every 0.1 s; the sheet's parts show at 0.
    auto counter = std::make_shared<int>(Screen::width() == 414 ? 2 : 3);
    // Filled only after `fire` exists, because `fire` has to stop the very timer that runs it. The
    // guarded pointer owns nothing, so the timer and its block do not keep each other alive.
    auto timer = std::make_shared<QPointer<DispatchTimer>>();
    const std::function<void()> fire = [sheet, timer, counter] {
        // Starting at 3, the direct call and the next two ticks count down to 0 and the third tick
        // reveals the parts, about 0.3 s in; at a width of 414 it starts at 2 and takes about 0.2
        // s.
        if (*counter == 0) {
            for (View *part : std::initializer_list<View *>{sheet->topImg, sheet->guanbi, sheet->photoImg, sheet->lab})
                part->setHidden(false);
            if (*timer)
                (*timer)->stop();
        }
        // Also runs after the reveal and leaves -1, so the parts are not revealed a second time.
        --*counter;
    };
    *timer = new DispatchTimer(100, true, fire, sheet);
    fire();
    (*timer)->start();
}

void LotteryViewController::choujiangjilu()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new ChoujiangViewController, true);
}

void LotteryViewController::popView()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// Relies on viewDidLoad having set dataArr and eview. With no gifts left only the button's look
// changes here; a tap is turned away by the wheel's own check for an empty list.
void LotteryViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (dataArr->isEmpty())
        eview->btn->setSelected(true);
}
