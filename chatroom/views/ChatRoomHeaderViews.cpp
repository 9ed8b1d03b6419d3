/*
 * Builds the navigation bar and the header under it, then fills the header from the RoomHeader
 * that the room keeps. buildHeaderView creates the labels with empty text, and showHeader writes
 * text and visibility into them on each call, so it needs the views built first. A marquee that
 * stays shown is rebuilt when its serial changes, which m_paomavSerial tracks. suoxiaoWith flies a
 * win or loss text to the place of yingKuiLab, so it too relies on a built header. Frames are
 * fixed points, moved down by tallShift on the tall screen.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "ui/LSPaoMaView.h"
#include "ui/WPTitleLabCycle.h"

namespace {

// On the tall screen the bars sit lower: 20 points in the navigation bar, 24 below it.
qreal tallShift(qreal tall) { return Screen::isTallScreen() ? tall : 0; }

Label *headerLabel(const QRectF &frame, qreal pointSize, const QColor &color, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(pointSize));
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

// Gets no picture or title, so what it covers stays visible; it is added after those views to lie
// above them.
Button *invisibleButton(const QRectF &frame, std::function<void()> action)
{
    auto *button = new Button(frame);
    button->setAction(std::move(action));
    return button;
}

// A header label's text, its highlighted part in blue over `base`.
void showHeaderLabel(Label *label, const HeaderLabel &header, const QColor &base)
{
    label->setHidden(header.hidden);
    // `base` is not applied on this path: plain text relies on the colour given to the label when
    // it was built.
    if (header.highlightLength <= 0) {
        label->setText(header.text);
        return;
    }
    AttributedString text(header.text, {.foregroundColor = base});
    text.addAttributes({header.highlightFrom, header.highlightLength}, {.foregroundColor = Color::rgb(59, 133, 255)});
    label->setAttributedText(text);
}

}  // namespace

void ChatRoomViewController::buildNavView()
{
    const qreal width = Screen::width();
    const qreal buttonTop = 20 + tallShift(20);
    auto *nav = new View(QRectF(0, 0, width, 82 + tallShift(6)));
    auto *navBack = new ImageView(nav->bounds());
    navBack->setImageNamed(Screen::isTallScreen() ? QStringLiteral("navback_iphonex") : QStringLiteral("navback"));
    nav->addSubview(navBack);
    view()->addSubview(nav);

    titleCycle = new WPTitleLabCycle(QRectF((width - 200) / 2, 30 + tallShift(20), 200, 24));
    titleCycle->setAdDataArray(m_inputs.titleArray);
    titleCycle->loadAdDataThenStart();
    nav->addSubview(titleCycle);

    auto *backImage = new ImageView(QRectF(0, buttonTop, 44, 44));
    backImage->setImageNamed(QStringLiteral("back"));
    nav->addSubview(backImage);
    nav->addSubview(invisibleButton(backImage->frame(), [this] { leftMenuBtnClick(); }));

    rightMenuBtn = new Button(QRectF(width - 44, buttonTop, 44, 44));
    rightMenuBtn->setBackgroundImage(Images::named(QStringLiteral("rightMenuImg")));
    rightMenuBtn->setAction([this] { rightMenuBtnClick(); });
    nav->addSubview(rightMenuBtn);

    keFuMenuBtn = new Button(QRectF(width - 88, buttonTop, 44, 44));
    keFuMenuBtn->setBackgroundImage(Images::named(QStringLiteral("nav_kefu")));
    keFuMenuBtn->setAction([this] { keFuMenuBtnClick(); });
    nav->addSubview(keFuMenuBtn);
}

void ChatRoomViewController::buildHeaderView()
{
    const qreal width = Screen::width();
    const QColor dark = Color::rgb(51, 51, 51);
    const QColor blue = Color::rgb(59, 133, 255);
    auto *background = new ImageView(QRectF(0, 54 + tallShift(24), width, 112));
    background->setBackgroundColor(Color::rgb(236, 236, 236));
    view()->addSubview(background);

    // 2 points taller than the column area, so that the result strip below the countdown is not cut.
    headView = new View(QRectF(0, 64 + tallShift(24), width, 102));
    headView->setBackgroundColor(Color::clear());
    view()->addSubview(headView);
    const qreal half = width / 2;

    hongImag = new ImageView(QRectF(half - 0.5, 5, 1, 50));
    hongImag->setBackgroundColor(Color::rgb(205, 205, 205));
    headView->addSubview(hongImag);

    // The left half holds two layouts that overlap: nowQi with resiTime, and canadaStopLab with
    // canadaOpenLab; outTime further down spans both halves. The hidden flags in the RoomHeader
    // decide which of them are seen.
    nowQi = headerLabel(QRectF(0, 11, half, 14), 14, Color::rgb(161, 161, 161), {});
    resiTime = headerLabel(QRectF(0, 33, half, 15), 18, dark, {});
    canadaStopLab = headerLabel(QRectF(0, 20, half, 15), 18, dark, {});
    canadaOpenLab = headerLabel(QRectF(0, 40, half, 15), 13, dark, {});
    for (Label *label : {nowQi, resiTime, canadaStopLab, canadaOpenLab})
        headView->addSubview(label);

    remainLab = headerLabel(QRectF(half, 11, half, 14), 14, blue, {});
    // Placed from the middle of remainLab: at a width of 320 the middle is 240, so the marker runs
    // from 261.5 to 272.5, and yingKuiLab starts at 276.5 and takes the remaining 43.5 points.
    yingKuiImg = new ImageView(QRectF(remainLab->center().x() + 27 - 5.5, 11, 11, 11));
    yingKuiLab = headerLabel(QRectF(yingKuiImg->frame().right() + 4, 11, width - yingKuiImg->frame().right() - 4, 12),
                             11, Color::rgb(228, 63, 63), {});
    yingKuiLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    remain = headerLabel(QRectF(half, 33, half, 15), 18, dark, {});
    for (View *part : std::initializer_list<View *>{remainLab, yingKuiImg, yingKuiLab, remain})
        headView->addSubview(part);
    // Covers the right half from 5 down to 48, the bottom of `remain`, so a tap on remainLab or on
    // `remain` makes the same account call as reloadRemain.
    headView->addSubview(invisibleButton(QRectF(half, 5, half, remain->frame().bottom() - 5),
                                         [this] { m_room->account().getAmountClick(); }));

    outTime = headerLabel(QRectF(0, 10, width, 45), 18, dark, {});
    headView->addSubview(outTime);

    // resiTime ends at 48, so the strip runs from 62 to 102 and ends exactly with headView; a
    // taller strip or a lower resiTime needs a taller headView.
    auto *strip = new ImageView(QRectF(10, resiTime->frame().bottom() + 14, width - 20, 40));
    strip->setBackgroundColor(Color::white());
    strip->setUserInteractionEnabled(true);
    headView->addSubview(strip);
    lastQi = headerLabel(QRectF(16, 14, 100, 12), 14, dark, {});
    lastQi->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lastResults = headerLabel(QRectF(117, 12.5, strip->frame().width() - 117 - 16, 15), 14, blue, {});
    lastResults->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sanJiaoImg = new ImageView(QRectF(strip->frame().width() - 20 - 16, 40 - 15 - 10, 16, 10));
    sanJiaoImg->setImageNamed(QStringLiteral("xiajiantou"));
    for (View *part : std::initializer_list<View *>{lastQi, lastResults, sanJiaoImg})
        strip->addSubview(part);
    // Runs from 4 to 36 down the strip and, at a strip width of 300, from 117 to 284 across it, so
    // it covers the arrow at 264 to 280 as well as the results.
    strip->addSubview(
        invisibleButton(QRectF(117, 40 - 4 - 32, lastResults->frame().width(), 32), [this] { recentlyTenQiBtnClick(); }));
}

void ChatRoomViewController::showHeader()
{
    const RoomHeader &header = m_room->header();
    const QColor dark = Color::rgb(51, 51, 51);
    showHeaderLabel(nowQi, header.nowQi, Color::rgb(161, 161, 161));
    showHeaderLabel(resiTime, header.resiTime, dark);
    showHeaderLabel(canadaStopLab, header.canadaStopLab, dark);
    showHeaderLabel(canadaOpenLab, header.canadaOpenLab, dark);
    showHeaderLabel(outTime, header.outTime, dark);
    showHeaderLabel(remainLab, header.remainLab, Color::rgb(59, 133, 255));
    showHeaderLabel(remain, header.remain, dark);
    showHeaderLabel(lastQi, header.lastQi, dark);
    showHeaderLabel(lastResults, header.lastResults, Color::rgb(59, 133, 255));
    hongImag->setHidden(header.hongImag.hidden);
    yingKuiImg->setHidden(header.yingKuiHidden);
    yingKuiLab->setHidden(header.yingKuiHidden);
    if (!header.yingKuiHidden) {
        yingKuiImg->setImageNamed(header.yingKuiImg);
        yingKuiLab->setText(header.yingKuiLab);
        yingKuiLab->setTextColor(header.yingKuiIsWin ? Color::rgb(228, 63, 63) : Color::rgb(46, 170, 80));
    }
    // An unchanged serial leaves the running marquee alone, so a header update made for another
    // reason does not restart its text.
    if (!header.paomavShown) {
        if (paomav)
            paomav->removeFromSuperview();
        paomav.clear();
    } else if (header.paomavSerial != m_paomavSerial) {
        buildPaoMaDeng(header.paomav);
    }
    // Going back to 0 after hiding lets a later marquee be built even if it carries the same
    // nonzero serial as the last one.
    m_paomavSerial = header.paomavShown ? header.paomavSerial : 0;
}

// The room ends each marquee on its own clock; the view shows the one the header holds.
void ChatRoomViewController::buildPaoMaDeng(const QString &text)
{
    if (paomav) {
        paomav->removeFromSuperview();
        paomav->deleteLater();
    }
    paomav = new LSPaoMaView(QRectF(10, 165 + tallShift(24), Screen::width() - 20, 22), text);
    paomav->setBackgroundColor(Color::black());
    paomav->setAlpha(0.6);
    view()->addSubview(paomav);
}

// The flying win/loss text: grows, flies to the header's marker while it shrinks, then fades.
void ChatRoomViewController::suoxiaoWith(const QString &text, bool win)
{
    // One text flies at a time: a result that comes while the earlier label is still held is
    // dropped, not queued.
    if (yingKuiAniLab)
        return;
    const qreal width = Screen::width(), height = Screen::height();
    auto *label = new Label(QRectF(width / 2 - 100, height / 2 - 50, 200, 100));
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(Font::system(45));
    label->setTextColor(win ? Color::rgb(228, 63, 63) : Color::rgb(46, 170, 80));
    label->setText(text);
    label->setScale(0.1);
    view()->addSubview(label);
    yingKuiAniLab = label;
    // The x is converted because the label lies in view() and yingKuiLab in headView. The fixed 80
    // is about the middle of yingKuiLab: 64 for headView, 11 for the label's top and half of its
    // height of 12 make 81.
    const QPointF target(headView->convertPoint(yingKuiLab->frame().topLeft(), view()).x(),
                         80 + tallShift(24));
    // Each step starts in the completion of the one before: 0.5 seconds of growth, 1 second of
    // flight and 1 second of fading, 2.5 seconds in all. The label can be destroyed in between, so
    // each completion checks the guarded pointer before using it.
    QPointer<Label> flying(label);
    Animation::animate(label, 0.5, [flying] { flying->setScale(1); }, [flying, target](bool) {
        if (!flying)
            return;
        Animation::animate(flying, 1.0, [flying, target] {
            flying->setCenter(target);
            flying->setScale(0.2);
        }, [flying](bool) {
            if (!flying)
                return;
            Animation::animate(flying, 1.0, [flying] { flying->setAlpha(0); }, [flying](bool) {
                if (flying)
                    flying->deleteLater();
            });
        });
    });
}
