/*
 * Shows two member counts above a three-row menu and opens a screen for the tapped row.
 * viewDidLoad builds the card and the table before it asks for the counts, because the reply
 * writes straight into the card's labels. The rows come from five parallel lists that buildRows
 * fills and cellForRow reads by row number. The same number goes onto the row's button as its tag,
 * which backbuttonWith turns into the screen to push.
 */
#include "agency/DeleBackgroundVC.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "agency/AgencyRequests.h"
#include "agency/DeleBackCell.h"
#include "agency/IncomeAnalysisVC.h"
#include "agency/LowerUserVC.h"
#include "agency/ProtocolDele.h"
#include "betting/ServerRecord.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "ui/Mytable.h"

#include <QJsonObject>

namespace {

constexpr qreal countCardHeight = 50;
constexpr qreal countCardInset = 16;

// A count as the card shows it: a missing one (as in a sign-out reply) is "获取失败".
QString countText(const QJsonObject &reply, const QString &key)
{
    const QJsonValue value = reply.value(key);
    // An absent key reads as undefined and a JSON null is a separate case, so both are tested. A
    // count of 0 is neither and goes on to be formatted.
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("获取失败");
    return ServerRecord::fieldText(value);
}

Label *newCentredLabel(const QRectF &frame, const QString &text, qreal size, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

}  // namespace

DeleBackgroundVC::DeleBackgroundVC(QObject *parent) : FatherViewController(parent) {}

void DeleBackgroundVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setGrowthHead();
    setNavTitleImg(QStringLiteral("img_dailihoutai_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    buildRows();
    getSubordinateNumb();
}

void DeleBackgroundVC::setGrowthHead()
{
    const qreal width = Screen::width() - 2 * countCardInset;
    auto *card = new View(QRectF(countCardInset, Screen::isTallScreen() ? 108 : 84, width, countCardHeight));
    card->setBackgroundColor(Color::white());
    card->setCornerRadius(3);
    card->setClipsToBounds(true);
    view()->addSubview(card);
    // The divider's own width comes off before halving so that it sits in the middle: on a card
    // 343 wide it starts at 171, with 171 on either side.
    auto *divider = new View(QRectF((width - 1) / 2, 0, 1, countCardHeight));
    divider->setBackgroundColor(Color::rgb(242, 242, 242));
    card->addSubview(divider);
    const qreal half = width / 2;
    const QColor captionColor = Color::rgb(137, 137, 137);
    const QColor countColor = Color::rgb(77, 144, 255);
    card->addSubview(newCentredLabel(QRectF(0, 5, half, 18), QStringLiteral("总会员数"), 12, captionColor));
    card->addSubview(newCentredLabel(QRectF(half, 5, half, 18), QStringLiteral("今日新增"), 12, captionColor));
    // Kept in members, unlike the captions, because getSubordinateNumb later replaces the waiting
    // text.
    sumLab = newCentredLabel(QRectF(0, 24, half, 22), QStringLiteral("获取中..."), 16, countColor);
    perLab = newCentredLabel(QRectF(half, 24, half, 22), QStringLiteral("获取中..."), 16, countColor);
    card->addSubview(sumLab);
    card->addSubview(perLab);
}

void DeleBackgroundVC::buildRows()
{
    // Entry n of each of the five lists describes row n. Another row needs an entry in every list,
    // a higher count in numberOfRows and a case in backbuttonWith.
    imagArr = {QStringLiteral("img_dlht_shouyifenxi"), QStringLiteral("img_dlht_yonghuxinxi"),
               QStringLiteral("img_dlht_dailixieyi")};
    labArr = {QStringLiteral("收益分析"), QStringLiteral("用户信息"), QStringLiteral("代理协议")};
    labCArr = {Color::rgb(23, 75, 154), Color::rgb(59, 110, 29), Color::rgb(132, 38, 12)};
    backCArr = {QStringLiteral("img_dlht_shouyifenxidi"), QStringLiteral("img_dlht_yonghuxinxidi"),
                QStringLiteral("img_dlht_dailixieyidi")};
    selectBackCArr = {QStringLiteral("img_dlht_shouyifenxidi_an"), QStringLiteral("img_dlht_yonghuxinxidi_an"),
                      QStringLiteral("img_dlht_dailixieyidi_an")};
    // The tops leave 10 below the count card: 108 + 50 + 10 = 168 on a tall screen, 84 + 50 + 10 =
    // 144 on others.
    tableV = new Mytable(QRectF(0, Screen::isTallScreen() ? 168 : 144, Screen::width(), Screen::height() - 124));
    tableV->setRowHeight(82);
    tableV->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableV->setTableFooterView(new View);
    tableV->setBackgroundColor(Color::rgb(235, 235, 235));
    // cellForRow dequeues by this name and casts the result without a check, so the name must keep
    // producing a DeleBackCell.
    tableV->registerCell(QStringLiteral("delecell"), [] { return new DeleBackCell; });
    tableV->setDataSource(this);
    tableV->setDelegate(this);
    view()->addSubview(tableV);
}

void DeleBackgroundVC::getSubordinateNumb()
{
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/user/GetUserCount?memberid=%2").arg(GetIPUtil::getIP(), AgencyRequests::memberQueryValue()),
        {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            // A flag of 0 fails both counts together. With another flag each count is judged
            // alone, so one can show its number while the other reads "获取失败".
            const bool refused = Strings::integerValue(envelope.value(QStringLiteral("flag"))) == 0;
            sumLab->setText(refused ? QStringLiteral("获取失败") : countText(envelope, QStringLiteral("totalcount")));
            perLab->setText(refused ? QStringLiteral("获取失败") : countText(envelope, QStringLiteral("todaycount")));
        },
        {});
}

void DeleBackgroundVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void DeleBackgroundVC::backbuttonWith(Button *button)
{
    ViewController *target = nullptr;
    switch (button->tag()) {
    case 0:
        target = new IncomeAnalysisVC;
        break;
    case 1:
        target = new LowerUserVC;
        break;
    case 2:
        target = new ProtocolDele;
        break;
    // Leaving on an unknown tag means target is set whenever the code below is reached.
    default:
        return;
    }
    // The new screen was made without a parent, so if there is no navigation controller to take
    // it, it is deleted here instead of leaking.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(target, true);
    else
        delete target;
}

int DeleBackgroundVC::numberOfRows(TableView &, int) { return 3; }

TableViewCell *DeleBackgroundVC::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<DeleBackCell *>(table.dequeueReusableCell(QStringLiteral("delecell")));
    const int row = indexPath.row;
    // Cells are reused, so everything that depends on the row is set again on each call; a
    // property left out would still show the previous row's value.
    cell->backBut->setBackgroundImage(Images::named(backCArr.at(row)));
    cell->backBut->setBackgroundImage(Images::named(selectBackCArr.at(row)), Button::State::Highlighted);
    cell->backBut->setTag(row);
    cell->backBut->setAccessibleName(labArr.at(row));
    Button *button = cell->backBut;
    // The tag is read at the tap, not captured here, so the action follows the row the cell last
    // served.
    cell->backBut->setAction([this, button] { backbuttonWith(button); });
    cell->imag->setImageNamed(imagArr.at(row));
    cell->lab->setText(labArr.at(row));
    cell->lab->setTextColor(labCArr.at(row));
    cell->leftline = Screen::width() / 2 - 75;
    // leftline is a plain field that only layoutSubviews reads, so a changed value needs a new
    // layout pass to move the icon and title.
    cell->setNeedsLayout();
    return cell;
}
