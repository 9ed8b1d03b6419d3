/*
 * Shows the rebate rules: two conditions, a table of rates by level and a closing text with a
 * link. The level states come first, then one rate list is requested for each enabled level, and
 * complete lays out and reveals the page when the last of them has been counted. m_pulsNum holds
 * the number of lists expected and m_plus the number finished, whatever their outcome. m_typeArr
 * and m_typeNameArr are indexed by table section, while m_tiers and m_failures are indexed by
 * level minus one.
 */
#include "agency/BackWaterRule.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/GetIPUtil.h"
#include "agency/RebateLevels.h"
#include "agency/RuleCell.h"
#include "agency/RuleLevelHeader.h"
#include "platform/core/Strings.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"

#include <QJsonObject>

namespace {

constexpr qreal ruleTableTop = 170;
constexpr qreal ruleTextGap = 180;
constexpr qreal ruleContentBelowTable = 310;
const QString tierFailure = QStringLiteral("获取失败");
// The rate list of each level (1 to 3) is asked by a type of its own.
constexpr int rateListTypes[] = {3, 2, 4};

bool isAccepted(const QJsonValue &reply)
{
    return Strings::integerValue(reply.toObject().value(QStringLiteral("flag"))) == 1;
}

}  // namespace

BackWaterRule::BackWaterRule(QObject *parent) : FatherViewController(parent) {}

void BackWaterRule::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("pingtaifanshuiguize-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    m_plus = 0;
    const qreal topLine = Screen::isTallScreen() ? 104 : 80;
    m_contentView = new ScrollView(QRectF(0, topLine, Screen::width(), Screen::height() - topLine));
    m_contentView->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_contentView);

    const qreal headingSize = Screen::width() == 320 ? 14 : 15;
    m_tiLab = addContentLabel(10, 26, QStringLiteral("一、回水条件"), headingSize);
    m_zhuLab = addContentLabel(38, 22, QStringLiteral("①当天下注满 -- 期;"), 14);
    m_biLab = addContentLabel(60, 22, QStringLiteral("②组合比例不低于--%;"), 14);
    m_dingLab = addContentLabel(90, 26, QStringLiteral("二、回水比例"), headingSize);
    m_shuaLab = addContentLabel(118, 22, QStringLiteral("回水按当天的亏损金额所在区间的比例计算,"), 13);
    m_tiaoLab = addContentLabel(140, 22, QStringLiteral("满足两项条件的次日自动发放。"), 13);
    for (Label *fixed : {m_shuaLab, m_tiaoLab})
        fixed->setTextColor(Color::rgb(102, 102, 102));
    m_tishiLab3 = addContentLabel(40, 30, QStringLiteral("正在获取回水规则..."), 15);
    m_tishiLab3->setTextColor(Color::rgb(137, 137, 137));
    m_tishiLab3->setTextAlignment(Qt::AlignHCenter);
    // This label stays hidden. It supplies the text, position and width from which the linked text
    // view below is measured and built.
    m_seleRecordLab = addContentLabel(ruleTextGap, 60,
                                      QStringLiteral("回水金额于次日发放至账户余额,发放记录可在${账变记录}中查看。"
                                                     "回水只计算已开奖的投注,撤单不计入。"),
                                      12);
    m_seleRecordLab->setHidden(true);

    auto style = std::make_shared<CTTextStyleModel>();
    style->lineSpace = 5;
    style->numberOfLines = -1;
    style->highlightBackgroundColor = Color::clear();
    style->font = Font::system(12);
    style->textColor = Color::rgb(51, 51, 51);
    style->keyColor = Color::rgb(59, 133, 255);
    const QRectF textFrame = m_seleRecordLab->frame();
    // The height of 1e6 is in effect no limit, so the result depends on the width and style alone.
    // The same style must go to the view, or the measured height would not fit its text.
    m_rowHeight = CTTextDisplayView::getRowHeightWithText(m_seleRecordLab->text(),
                                                          QSizeF(textFrame.width(), 1e6), style);
    m_CTText = new CTTextDisplayView(QRectF(textFrame.topLeft(), QSizeF(textFrame.width(), m_rowHeight)));
    m_CTText->delegate = this;
    m_CTText->setStyleModel(style);
    m_CTText->setBackgroundColor(Color::clear());
    m_contentView->addSubview(m_CTText);
    m_CTText->setText(m_seleRecordLab->text());

    // These wait for complete, which shows the same six views again; a view added to one list
    // belongs in the other too. m_dingLab is not among them and stays visible during loading.
    for (View *waiting : std::initializer_list<View *>{m_zhuLab, m_biLab, m_shuaLab, m_tiaoLab, m_CTText, m_tiLab})
        waiting->setHidden(true);

    // The height is zero until complete knows the number of rows.
    m_tableNew = new TableView(QRectF(10, ruleTableTop, Screen::width() - 20, 0));
    m_tableNew->setShowsVerticalScrollIndicator(false);
    m_tableNew->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableNew->setBackgroundColor(Color::clear());
    m_tableNew->setRowHeight(RuleCell::rowHeight);
    m_tableNew->setAllowsSelection(false);
    // The table is made tall enough for all its rows, and the surrounding scroll view does the
    // scrolling.
    m_tableNew->setScrollEnabled(false);
    m_tableNew->setTableFooterView(new View);
    m_tableNew->registerCell(RuleCell::identifier, [] { return new RuleCell; });
    m_tableNew->setDataSource(this);
    m_tableNew->setDelegate(this);
    m_contentView->addSubview(m_tableNew);

    // Level states that are already present save the first request.
    if (m_stateArr.isEmpty())
        readLevelStates();
    else
        stateArrNotNnil();
    readConditions();
}

Label *BackWaterRule::addContentLabel(qreal y, qreal height, const QString &text, qreal fontSize)
{
    // The label goes into m_contentView, which must therefore exist before the first call.
    auto *label = new Label(QRectF(10, y, Screen::width() - 20, height));
    label->setText(text);
    label->setFont(Font::system(fontSize));
    label->setTextColor(Color::rgb(51, 51, 51));
    m_contentView->addSubview(label);
    return label;
}

void BackWaterRule::viewWillAppear(bool animated)
{
    FatherViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void BackWaterRule::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void BackWaterRule::readLevelStates()
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/Betting/GetReturnWaterState"), {}, this,
        [this](const QJsonValue &reply) {
            // Without the states no rate list is requested and complete is not reached, so the
            // hint stays up with the failure text.
            if (!isAccepted(reply)) {
                m_tishiLab3->setText(tierFailure);
                return;
            }
            m_stateArr = reply.toObject().value(QStringLiteral("result")).toArray();
            // The expected count must be in place before stateArrNotNnil sends the requests whose
            // answers are compared with it.
            m_pulsNum += int(RebateLevels::enabledLevels(m_stateArr).size());
            stateArrNotNnil();
        },
        [this](const QString &) { m_tishiLab3->setText(tierFailure); });
}

// Asks the tiers of every enabled level at once; with none the page completes empty.
void BackWaterRule::stateArrNotNnil()
{
    for (const QJsonValue &value : m_stateArr) {
        const QJsonObject state = value.toObject();
        if (!RebateLevels::isEnabled(state))
            continue;
        const int level = RebateLevels::levelOf(state);
        // Both arrays grow together, so that a section's number finds its level and its name. With
        // levels 1 and 3 enabled, in that order, section 1 is level 3.
        m_typeArr << QString::number(level);
        m_typeNameArr << RebateLevels::nameOf(state);
        readTiers(level);
    }
    if (m_typeArr.isEmpty())
        complete();
}

// A lost or refused rate list counts as a level without tiers, so the page still completes.
void BackWaterRule::readTiers(int level)
{
    // level must be 1 to 3, since level - 1 indexes the three-element table of types: level 1 asks
    // for type 3, level 2 for type 2 and level 3 for type 4.
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/User/GetWaterRateList?type=%1").arg(rateListTypes[level - 1]), {},
        this,
        [this, level](const QJsonValue &reply) {
            if (!isAccepted(reply)) {
                // A refusal sets the failure text for level 2 alone and leaves the entries of the
                // other levels as they were. A lost request, handled further down, sets it for
                // whichever level was asked.
                if (level == 2)
                    m_failures[level - 1] = tierFailure;
                return readDataEnd();
            }
            ServerRecord::listOffMain<VipEmode>(this, reply.toObject().value(QStringLiteral("result")),
                                                [this, level](QList<VipEmode> tiers) {
                                                    m_failures[level - 1].clear();
                                                    m_tiers[level - 1] += std::move(tiers);
                                                    // Counted only here, after the tiers are stored.
                                                    // Counting when the reply arrives would let complete
                                                    // work out the table's height without these rows.
                                                    readDataEnd();
                                                });
        },
        [this, level](const QString &) {
            m_failures[level - 1] = tierFailure;
            readDataEnd();
        });
}

void BackWaterRule::readConditions()
{
    // This request is not part of the count, so the page may be revealed before it answers. If it
    // is refused or lost, both lines keep their "--" placeholders.
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/Oauth/GetOauthAndReturnRuleInfo"), {}, this,
        [this](const QJsonValue &reply) {
            if (!isAccepted(reply))
                return;
            const QJsonObject envelope = reply.toObject();
            m_zhuLab->setText(QStringLiteral("①当天下注满 %1 期;")
                                  .arg(Strings::integerValue(envelope.value(QStringLiteral("return_water_num")))));
            m_biLab->setText(
                QStringLiteral("②组合比例不低于%1%;")
                    .arg(Strings::integerValue(envelope.value(QStringLiteral("return_water_combine_rate")))));
        },
        [](const QString &) {});
}

void BackWaterRule::readDataEnd()
{
    // Each requested level must get here exactly once, whether refused, lost or read; a path that
    // skipped it would leave the page waiting. With two levels enabled, the second call completes
    // the page.
    ++m_plus;
    if (m_plus == m_pulsNum)
        complete();
}

void BackWaterRule::complete()
{
    // The layout is done and the page revealed only once.
    if (m_complete)
        return;
    m_complete = true;
    const qsizetype tiers = m_tiers[0].size() + m_tiers[1].size() + m_tiers[2].size();
    // Each tier takes one row and each enabled level one header, even a level without tiers.
    // Levels with 3 and 4 tiers give seven row heights plus two header heights.
    m_tableNewHeight = qreal(tiers) * RuleCell::rowHeight + qreal(m_typeArr.size()) * RuleLevelHeader::height;
    QRectF table = m_tableNew->frame();
    table.setHeight(m_tableNewHeight);
    m_tableNew->setFrame(table);
    QRectF text = m_CTText->frame();
    // The table starts at 170, so a gap of 180 puts the text 10 points below its end. A table 400
    // high ends at 570, the text starts at 580, or 604 on a tall screen, and the content is 710
    // high.
    text.moveTop(m_tableNewHeight + ruleTextGap + (Screen::isTallScreen() ? 24 : 0));
    m_CTText->setFrame(text);
    m_contentHei = m_tableNewHeight + ruleContentBelowTable;
    m_contentView->setContentSize(QSizeF(Screen::width(), m_contentHei));
    m_tishiLab3->setHidden(true);
    for (View *shown : std::initializer_list<View *>{m_zhuLab, m_biLab, m_shuaLab, m_tiaoLab, m_CTText, m_tiLab})
        shown->setHidden(false);
    m_tableNew->reloadData();
}

// A section outside m_typeArr yields an empty string and so level 0, which numberOfRows turns into
// no rows.
int BackWaterRule::levelOfSection(int section) const { return m_typeArr.value(section).toInt(); }

// m_typeArr is filled as the requests go out, so the table is kept empty until one list has been
// counted or the page is complete.
int BackWaterRule::numberOfSections(TableView &) { return m_plus > 0 || m_complete ? int(m_typeArr.size()) : 0; }

int BackWaterRule::numberOfRows(TableView &, int section)
{
    const int level = levelOfSection(section);
    return level >= 1 && level <= 3 ? int(m_tiers[level - 1].size()) : 0;
}

TableViewCell *BackWaterRule::cellForRow(TableView &table, const IndexPath &indexPath)
{
    auto *cell = static_cast<RuleCell *>(table.dequeueReusableCell(RuleCell::identifier));
    // The level needs no check here, because numberOfRows reports rows only for levels 1 to 3.
    cell->setValueWithTier(m_tiers[levelOfSection(indexPath.section) - 1].at(indexPath.row));
    return cell;
}

qreal BackWaterRule::heightForHeader(TableView &, int) { return RuleLevelHeader::height; }

qreal BackWaterRule::heightForFooter(TableView &, int) { return 0.1; }

View *BackWaterRule::viewForHeader(TableView &table, int section)
{
    const int level = levelOfSection(section);
    return new RuleLevelHeader(table.bounds().width(), m_typeNameArr.value(section), failureText(level));
}

// Every link of the rule text leads to the account-change records.
void BackWaterRule::ct_textDisplayView(CTTextDisplayView *, const QMap<QString, QString> &)
{
    // The hook is optional; when none is installed, a tap on the link does nothing.
    if (AppHooks::installed().openAccountRecords)
        AppHooks::installed().openAccountRecords(this);
}
