/*
 * Shows the share rules as three text lines above a tier table. viewDidLoad builds the views
 * first, because the two requests it then starts write into them: one fills the table or sets the
 * hint, the other replaces the condition line. The requests are independent, so their answers may
 * come in either order.
 */
#include "agency/VipshareVC.h"

#include "agency/AgencyRequests.h"
#include "agency/VipECell.h"
#include "agency/VipTierBox.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"

VipshareVC::VipshareVC(QObject *parent) : FatherViewController(parent) {}

void VipshareVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_fenxiangguize_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    buildLayout();
    table->setDataSource(this);
    table->setDelegate(this);
    readDatawithurl();
    readNumbWithUrl();
}

void VipshareVC::buildLayout()
{
    const qreal width = Screen::width() - 30;
    qreal top = navigationViewHeight() + 15;
    const QString lines[] = {QStringLiteral("VIP 分享规则"), QStringLiteral("1.条件:VIP分享所发展的用户每天投注满 -- 次;"),
                             QStringLiteral("2.分享收益比例如下:")};
    for (const QString &line : lines) {
        auto *label = new Label(QRectF(15, top, width, 22));
        // Lines are told apart by their text, which works while the three texts differ: the first
        // is the bold title, and the second is kept as touqiLab.
        label->setFont(line == lines[0] ? Font::bold(15) : Font::system(13));
        label->setTextColor(Color::rgb(51, 51, 51));
        label->setText(line);
        view()->addSubview(label);
        if (line == lines[1])
            touqiLab = label;
        top += 26;
    }
    // After three lines top has moved down by 78. The box starts 6 lower and ends 14 above the
    // screen's bottom.
    const VipTierBox tiers = VipTierBox::make(view(), QRectF(15, top + 6, width, Screen::height() - top - 20),
                                              QStringLiteral("VipCell"));
    table = tiers.table;
    tishiLab = tiers.hint;
}

void VipshareVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void VipshareVC::readDatawithurl()
{
    AgencyRequests::readVipTiers(this, [this](const std::optional<QList<VipEmode>> &tiers) {
        // No value means the request failed. An empty list is still an answer: the hint goes and
        // the table shows no rows.
        if (!tiers) {
            tishiLab->setText(QStringLiteral("获取失败"));
            tishiLab->setHidden(false);
            return;
        }
        tishiLab->setHidden(true);
        // Appends to the rows already held; viewDidLoad asks once.
        m_dataArr << *tiers;
        table->reloadData();
    });
}

void VipshareVC::readNumbWithUrl()
{
    // The whole line is replaced, so the "--" placeholder stays until this answer comes.
    AgencyRequests::readVipCondition(this, [this](const QString &line) { touqiLab->setText(line); });
}

int VipshareVC::numberOfRows(TableView &, int) { return int(m_dataArr.size()); }

TableViewCell *VipshareVC::cellForRow(TableView &tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<VipECell *>(tableView.dequeueReusableCell(QStringLiteral("VipCell")));
    cell->fill(m_dataArr.at(indexPath.row));
    return cell;
}
