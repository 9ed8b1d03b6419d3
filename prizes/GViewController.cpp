/*
 * Builds the winners sheet and fills its list from one request. viewDidLoad lays out the bar, the
 * table and the header, and asks for the winners last, so the table exists when the answer reloads
 * it. The answer passes a flag check and is turned into records off the main thread before it
 * reaches dataArr, which the two table callbacks read. Four parts are built hidden and stay so
 * until the presenter shows them.
 */
#include "prizes/GViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/views/AttributedString.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "prizes/EnvelopeParts.h"
#include "prizes/LotteryTableViewCell.h"
#include "prizes/PrizeAmount.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

constexpr qreal sheetHeaderHeight = 250;
// Has to stay equal to the identifier that LotteryTableViewCell passes to its base class.
const QString winnerCell = QStringLiteral("lott");

QColor sheetGrey() { return Color::rgb(51, 51, 51); }

Label *headerLine(qreal y, qreal height, const QFont &font)
{
    auto *line = new Label(QRectF(0, y, Screen::width(), height));
    line->setFont(font);
    line->setTextColor(sheetGrey());
    line->setTextAlignment(Qt::AlignCenter);
    return line;
}

// "8.50 元宝": the number and the blank in 26 points, "元宝" in 14.
AttributedString wonAmount(const QString &money)
{
    AttributedString amount(QStringLiteral("%1 元宝").arg(prizeAmount(money)));
    // Counted from the end, so the amount may have any length: "8.50 元宝" has 7 characters, which
    // puts the split at 5.
    const qsizetype split = amount.length() - 2;
    amount.addAttributes({0, split}, TextAttributes{.font = Font::system(26)});
    amount.addAttributes({split, 2}, TextAttributes{.font = Font::system(14)});
    return amount;
}

}  // namespace

GViewController::GViewController(QObject *parent) : ViewController(parent) {}

void GViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    // The controls sit in the bottom 44 points of the bar, so their top is at 44 on a tall screen
    // and at 20 on the others.
    const qreal barHeight = Screen::isTallScreen() ? 88 : 64;
    auto *bar = new View(QRectF(0, 0, Screen::width(), barHeight));
    bar->setBackgroundColor(QColor::fromRgbF(0.898f, 0.316f, 0.297f));
    view()->addSubview(bar);

    table = new TableView(QRectF(0, barHeight, Screen::width(), Screen::height() - barHeight));
    table->setRowHeight(75);
    table->registerCell(winnerCell, [] { return new LotteryTableViewCell; });
    table->setTableHeaderView(buildHeader());
    table->setTableFooterView(new View);
    table->setDataSource(this);
    table->setDelegate(this);
    view()->addSubview(table);

    guanbi = new Button(QRectF(5, barHeight - 44, 60, 44));
    guanbi->setTitle(QStringLiteral("关闭"));
    guanbi->setTitleColor(Color::white());
    guanbi->setHidden(true);
    guanbi->setAction([this] { guanbiAction(); });
    bar->addSubview(guanbi);

    lab = new Label(QRectF(70, barHeight - 44, Screen::width() - 140, 44));
    lab->setText(QStringLiteral("Quellix红包"));
    lab->setFont(Font::bold(18));
    lab->setTextColor(EnvelopeParts::gold());
    lab->setTextAlignment(Qt::AlignCenter);
    lab->setHidden(true);
    bar->addSubview(lab);

    getList();
}

// Reads moneyStr and the member's name and picture once, while the sheet loads; changing them
// afterwards does not alter the labels.
View *GViewController::buildHeader()
{
    const qreal width = Screen::width();
    auto *header = new View(QRectF(0, 0, width, sheetHeaderHeight));
    header->setBackgroundColor(Color::rgb(240, 240, 240));

    // Before scaling, the frame ends at -283 + 300 = 17, so it lies almost wholly above the
    // header's top edge.
    topImg = new ImageView(QRectF((width - 300) / 2, -283, 300, 300));
    topImg->setImage(EnvelopeParts::upperFlap());
    topImg->setScale(1.5);
    topImg->setHidden(true);

    photoImg = new ImageView(QRectF((width - 50) / 2, 70 - 25, 50, 50));
    // Half of the 50-point side, which makes the picture a circle; its centre is at y 70.
    photoImg->setCornerRadius(25);
    photoImg->setClipsToBounds(true);
    photoImg->setImageUrl(QUrl(UserManager::sharedUser()->userlogo()), Images::named(QStringLiteral("img_touxiang_moren")));
    photoImg->setHidden(true);

    const QString nickname = UserManager::sharedUser()->nick_name();
    nameLab = headerLine(100, 30, Font::system(14));
    nameLab->setText(nickname.isEmpty() ? QStringLiteral("暂无昵称") : nickname);
    moneyLab = headerLine(135, 40, Font::system(14));
    moneyLab->setAttributedText(wonAmount(moneyStr));
    tishiLab = headerLine(180, 20, Font::system(12));
    tishiLab->setText(QStringLiteral("已存入钱包, 可在抽奖记录中查看"));

    // Keeps the ribbon at 842 to 79 for every width: at 375 points it is about 35.2 high and
    // starts at about 214.8, flush with the header's lower edge.
    const qreal ribbonHeight = width * 79 / 842;
    auto *ribbon = new ImageView(QRectF(0, sheetHeaderHeight - ribbonHeight, width, ribbonHeight));
    ribbon->setImageNamed(QStringLiteral("hhh"));

    // The parts are added from back to front, so the member's picture comes over the top picture.
    // The list type is spelled out because the pointers are of different classes.
    for (View *part : std::initializer_list<View *>{topImg, photoImg, nameLab, moneyLab, tishiLab, ribbon})
        header->addSubview(part);
    return header;
}

// A refused, failed or empty answer changes nothing and the table stays without rows. The records
// are appended, not exchanged, so a second call would list the winners twice.
void GViewController::getList()
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/User/GetPulledGifts"), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
                return;
            ServerRecord::listOffMain<LotteryModel>(this, envelope.value(QStringLiteral("results")),
                                                    [this](QList<LotteryModel> winners) {
                                                        if (winners.isEmpty())
                                                            return;
                                                        // winners is moved from here and must not be read
                                                        // after this line.
                                                        dataArr.appendTaking(std::move(winners));
                                                        table->reloadData();
                                                    });
        },
        {});
}

void GViewController::guanbiAction() { dismissViewController(true); }

int GViewController::numberOfRows(TableView &, int) { return int(dataArr.size()); }

// Sets all four parts for each row, since a reused cell still carries the values of the row it
// showed before.
TableViewCell *GViewController::cellForRow(TableView &tableView, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registers this identifier with a maker of
    // LotteryTableViewCell.
    auto *cell = static_cast<LotteryTableViewCell *>(tableView.dequeueReusableCell(winnerCell));
    const LotteryModel &winner = dataArr.at(indexPath.row);
    // As the operator lays the row out: the time on top, the winner under it.
    cell->nameLab->setText(winner.time());
    cell->timeLab->setText(winner.user_name());
    cell->moneyLab->setText(prizeAmount(winner.money()) + QStringLiteral("元宝"));
    // The record holds only a path, which is joined to the image base; the default portrait goes
    // along as the placeholder.
    cell->img->setImageUrl(QUrl(GetIPUtil::getImgIP() + winner.photo()), Images::named(QStringLiteral("img_touxiang_moren")));
    return cell;
}
