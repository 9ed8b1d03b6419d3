/*
 * Runs what the betting pages have in common: it builds the title row, keeps the cells a subclass
 * adds, loads the rules and turns taps into a current rule. Rules come from a play-kind entry or
 * from a request; both routes meet in fillWithRules and end in fill, which makes rule 0 current
 * and passes the texts to showRules. A tap goes from cellBtnClick to highlight and then
 * makeCurrent. The button tag less firstCellTag is both the cell's and the rule's index.
 */
#include "betting/BetPickerPage.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <utility>

namespace {

constexpr qreal kPickerTitleWidth = 70;
constexpr qreal kPickerTitleTop = 22;
constexpr qreal kPickerTitleHeight = 20;
constexpr qreal kPickerIconSize = 20;
constexpr qreal kPickerIconGap = 10;

}  // namespace

qreal BetPickerPage::pageWidth() { return Screen::width() - 38; }

BetPickerPage::BetPickerPage(const QRectF &frame, const Look &look, QWidget *parent)
    : ImageView(frame, parent), m_look(look), m_requestManager(new AFHttpRequestManager(this))
{
    setImageNamed(look.background);
    setUserInteractionEnabled(true);
    const qreal width = pageWidth();

    m_title = new Label(QRectF((width - kPickerTitleWidth) / 2, kPickerTitleTop, kPickerTitleWidth, kPickerTitleHeight));
    m_title->setFont(Font::system(17));
    m_title->setTextColor(Color::white());
    m_title->setTextAlignment(Qt::AlignHCenter);
    m_title->setText(look.title);
    addSubview(m_title);

    // With a page 337 wide the title starts at (337 - 70) / 2 = 133.5, which puts the icon at
    // 133.5 - 10 - 20 = 103.5.
    auto *icon = new ImageView(QRectF(m_title->frame().left() - kPickerIconGap - kPickerIconSize, kPickerTitleTop,
                                      kPickerIconSize, kPickerIconSize));
    icon->setImageNamed(look.titleIcon);
    addSubview(icon);

    m_winnumber = new Label;
    m_winnumber->setTextColor(Color::white());
    m_winnumber->setTextAlignment(Qt::AlignHCenter);
    addSubview(m_winnumber);
}

Button *BetPickerPage::cellButton(int index) const
{
    return index >= 0 && index < m_cellButtons.size() ? m_cellButtons.at(index).data() : nullptr;
}

void BetPickerPage::addHighlight(View *container, const QRectF &frame)
{
    m_cellImg = new ImageView(frame);
    m_cellImg->setImageNamed(QStringLiteral("cjf-teshu-xuanzhong"));
    container->addSubview(m_cellImg);
}

// Call addHighlight first if a cell is to start selected, as without a highlight the test below is
// false. Superviews are compared too, because a frame has meaning only in its own parent's
// coordinates.
Button *BetPickerPage::addCellButton(View *container, const QRectF &frame, int index)
{
    auto *button = new Button(frame);
    button->setTag(firstCellTag + index);
    button->setAction([this, button] { cellBtnClick(button); });
    container->addSubview(button);
    // The cell the highlight stands on is the chosen one.
    button->setSelected(m_cellImg && m_cellImg->superview() == button->superview() &&
                        frame.contains(m_cellImg->frame().center()));
    // Null padding lets cells arrive in any index order: adding cell 3 to an empty list leaves 0
    // to 2 null.
    while (m_cellButtons.size() <= index)
        m_cellButtons.append(nullptr);
    m_cellButtons[index] = button;
    return button;
}

View *BetPickerPage::addCellView(View *container, const QRectF &frame)
{
    auto *cell = new View(frame);
    container->addSubview(cell);
    m_cellViews.append(cell);
    return cell;
}

void BetPickerPage::clearCells()
{
    // The member lists are emptied before any destructor runs. A button already destroyed along
    // with its cell reads as null in the second loop, and deleting null does nothing.
    for (const QPointer<View> &cell : std::exchange(m_cellViews, {}))
        delete cell.data();
    for (const QPointer<Button> &button : std::exchange(m_cellButtons, {}))
        delete button.data();
}

void BetPickerPage::fillFromEntry(const QJsonValue &entry)
{
    fillWithRules(entry.toObject().value(QStringLiteral("OddsList")), m_filling.start());
}

void BetPickerPage::fillWithRules(QJsonValue rules, QObject *filling)
{
    ServerRecord::listOffMain<PlayModel>(filling, std::move(rules), [this, filling](QList<PlayModel> read) {
        // The token is finished before fill, so the page's block and showRules run after this
        // filling has ended.
        m_filling.finish(filling);
        fill(std::move(read));
    });
}

void BetPickerPage::fill(QList<PlayModel> read)
{
    // An empty list changes nothing: the former rules, caption and current rule stay.
    if (read.isEmpty())
        return;
    dispatch::releaseOffMain(m_dataArr);
    m_dataArr = std::move(read);
    QStringList names;
    QStringList odds;
    for (qsizetype i = 0; i < m_dataArr.size() && i < m_look.cells; ++i) {
        names << m_dataArr.at(i).Name();
        odds << m_dataArr.at(i).cellOddsText(m_look.oddsDecimals);
    }
    makeCurrent(0, false);
    showRules(names, odds);
}

QString BetPickerPage::captionFor(const PlayModel &rule, bool tapped) const
{
    Q_UNUSED(tapped);
    return m_look.captionFormat.arg(rule.WinNumber());
}

void BetPickerPage::makeCurrent(int index, bool tapped)
{
    // Needs a valid index. The rule is copied, so it outlives a change of m_dataArr made by the
    // block, which runs last and finds m_current and the caption already set.
    const PlayModel rule = m_dataArr.at(index);
    m_current = rule;
    m_winnumber->setText(captionFor(rule, tapped));
    if (touZhuBlock)
        touZhuBlock(rule);
}

void BetPickerPage::cellBtnClick(Button *button)
{
    const int index = button->tag() - firstCellTag;
    highlight(button);
    // A cell without a rule still takes the highlight, but the current rule and caption stay: with
    // three rules, tag 103 gives index 3 and stops here.
    if (index < 0 || index >= m_dataArr.size())
        return;
    makeCurrent(index, true);
}

void BetPickerPage::highlight(Button *button)
{
    if (!m_cellImg)
        return;
    m_cellImg->setFrame(button->frame());
    for (const QPointer<Button> &cell : std::as_const(m_cellButtons))
        if (cell)
            cell->setSelected(cell == button);
}

void BetPickerPage::getPlayWithUrl(const QString &playId)
{
    // One arg call fills the three places in a single pass, so a percent sign in the encoded id is
    // not taken for a place marker.
    const QString url = QStringLiteral("%1/Api/Betting/GetruleList?playid=%2&roomid=%3")
                            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(playId),
                                 QString::number(m_roomID));
    // One token covers both the request and the reading of its rules. Each way out must finish it:
    // fillWithRules does so on flag 1, the other two branches do it themselves.
    QObject *filling = m_filling.start();
    m_requestManager->httpGetManager(
        url, {}, filling,
        [this, filling](const QJsonValue &reply) {
            const QJsonObject envelope = reply.toObject();
            if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) == 1)
                fillWithRules(envelope.value(QStringLiteral("result")), filling);
            else
                m_filling.finish(filling);
        },
        [this, filling](const QString &) { m_filling.finish(filling); });
}
