/*
 * Builds the odds sheet and serves as data source and delegate of its own table. The constructor
 * lays out the views and, in table mode, sends the odds rows to a worker for measuring; the
 * heights that come back decide how many odds rows the table has. Rows are then built by
 * cellForRow, which hands an empty cell to the odds or the explanation filler. A touch on the link
 * in the explanation's header returns through the text view's delegate call and runs the opener's
 * block.
 */
#include "betting/PeiLvInfoView.h"

#include "betting/PeiLvCell.h"
#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextLayout.h"
#include "platform/views/Window.h"

#include <QJsonValue>
#include <algorithm>

namespace {

const QColor peiLvTitleBarColor = Color::rgb(41, 121, 255);
const QColor peiLvHeadingColor = Color::rgb(34, 34, 34);
const QColor peiLvBodyColor = Color::rgb(51, 51, 51);
const QColor peiLvLinkColor = Color::rgb(59, 133, 255);
const QColor peiLvHeadingRowColor = Color::rgb(195, 6, 0);
const QColor peiLvLineColor = Color::rgb(236, 236, 236);

constexpr qreal kPeiLvColumnX = 160;
constexpr qreal kPeiLvLeastRow = 40;
constexpr qreal kPeiLvExplanationExtra = 60;
constexpr qreal kPeiLvExplanationHeader = 30;
constexpr qreal kPeiLvNoHeight = 0.1;

// A row value as text; a missing or null value shows nothing.
QString peiLvRowText(const QJsonObject &row, const char *key)
{
    // The server may send the odds as text or as a number; 1.98 becomes "1.98". Other kinds of
    // value, such as booleans, give an empty text like a missing one.
    const QJsonValue value = row.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return {};
}

Label *peiLvRowLabel(View *content, const QRectF &frame, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(14));
    // Zero lines means no limit, so a long name wraps within the height measured for its row.
    label->setNumberOfLines(0);
    label->setLineBreakMode(Label::LineBreak::CharWrap);
    label->setText(text);
    content->addSubview(label);
    return label;
}

View *peiLvWhiteView()
{
    auto *view = new View;
    view->setBackgroundColor(Color::white());
    return view;
}

}  // namespace

const QString &PeiLvInfoView::linkText()
{
    static const QString text = QStringLiteral("查看回水规则");
    return text;
}

PeiLvInfoView::PeiLvInfoView(const QRectF &frame, const QJsonArray &daxiao, const QString &description,
                             bool isHaveBiaoGe, QWidget *parent)
    : View(frame, parent), m_descriptionStr(description), m_isHaveBiaoGe(isHaveBiaoGe)
{
    m_titleArr = {QStringLiteral("【赔率表】"), QStringLiteral("【特殊说明】")};
    // The column headings go in as row 0, so the rows given by the caller start at index 1;
    // fillOddsRow relies on this.
    m_daXiaoArr << QJsonObject{{"name", QStringLiteral("玩法")}, {"Info", QStringLiteral("赔率")}};
    for (const QJsonValue &row : daxiao)
        m_daXiaoArr << row.toObject();

    const qreal width = frame.width();
    const qreal height = frame.height();
    const qreal top = Screen::isTallScreen() ? 88 : 64;
    auto *body = new View(QRectF(0, top, width, height - top));
    body->setBackgroundColor(Color::white());
    addSubview(body);

    // The table starts at 37 and the title bar, added later, is 38 high, so the bar covers the
    // table's first point.
    m_tableView = new TableView(QRectF(0, 37, width, height - 101));
    m_tableView->setBackgroundColor(Color::white());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setAllowsSelection(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    body->addSubview(m_tableView);
    // The worker gets its own copy of the rows and calls a static function, so it touches no
    // member of the view. The heights are stored before the reload because the table's row count
    // comes from them; until then the odds section is empty and the explanation already shows.
    if (m_isHaveBiaoGe)
        dispatch::globalAsync(
            this,
            [rows = m_daXiaoArr] {
                QList<qreal> heights;
                heights.reserve(rows.size());
                for (const QJsonObject &row : rows)
                    heights.append(getCellHeightWithAttributedString(peiLvRowText(row, "name")));
                return heights;
            },
            [this](QList<qreal> heights) {
                m_oddsRowHeights = std::move(heights);
                m_tableView->reloadData();
            });

    auto *titleBar = new View(QRectF(0, 0, width, 38));
    titleBar->setBackgroundColor(peiLvTitleBarColor);
    body->addSubview(titleBar);
    auto *title = new Label(QRectF(15, 0, 100, 38));
    title->setFont(Font::system(16));
    title->setTextColor(Color::white());
    title->setText(QStringLiteral("赔率说明"));
    titleBar->addSubview(title);
    auto *close = new Button(QRectF(width - 54, 0, 44, 38));
    close->setFont(Font::system(16));
    close->setTitle(QStringLiteral("关闭"));
    close->setTitleColor(Color::white());
    close->setAction([this] { cancelBtnClick(); });
    titleBar->addSubview(close);
}

void PeiLvInfoView::show()
{
    Window::key()->addSubview(this);
}

void PeiLvInfoView::cancelBtnClick()
{
    // The close button that calls this is a descendant of the sheet. Deletion is put off to the
    // event loop so that the button is not destroyed while its action still runs.
    removeFromSuperview();
    deleteLater();
}

qreal PeiLvInfoView::getHeightWithAttributedString(const QString &text, qreal contentWidth)
{
    // An empty text takes no height at all, not that of one blank line.
    if (text.isEmpty())
        return 0;
    TextLayout::Options options;
    options.font = Font::system(15);
    options.width = contentWidth;
    return TextLayout(AttributedString(text), options).height();
}

qreal PeiLvInfoView::getCellHeightWithAttributedString(const QString &text)
{
    // The 2 points are those the row's labels leave free, one above and one below. A text 18 high
    // gives 20 and so the least height 40; one 60 high gives 62.
    return std::max(getHeightWithAttributedString(text, 154) + 2, kPeiLvLeastRow);
}

// In table mode section 0 holds the odds and section 1 the explanation; otherwise the explanation
// is section 0. isOddsSection tells them apart, so the other callbacks need no fixed section
// number.
int PeiLvInfoView::numberOfSections(TableView &) { return m_isHaveBiaoGe ? 2 : 1; }

int PeiLvInfoView::numberOfRows(TableView &, int section)
{
    // Counts the heights and not the rows, so no odds row is shown before its height is known.
    return isOddsSection(section) ? int(m_oddsRowHeights.size()) : 1;
}

qreal PeiLvInfoView::heightForRow(TableView &, const IndexPath &indexPath)
{
    if (isOddsSection(indexPath.section))
        return m_oddsRowHeights.value(indexPath.row);
    // The text is measured at the width its label gets in fillExplanationRow; the two must change
    // together. The label is 50 higher than the text and the row 60, which leaves 10 points below
    // the label.
    return getHeightWithAttributedString(m_descriptionStr, width() - 15) + kPeiLvExplanationExtra;
}

qreal PeiLvInfoView::heightForHeader(TableView &, int section)
{
    return isOddsSection(section) ? kPeiLvNoHeight : kPeiLvExplanationHeader;
}

qreal PeiLvInfoView::heightForFooter(TableView &, int) { return kPeiLvNoHeight; }

View *PeiLvInfoView::viewForHeader(TableView &, int section)
{
    return isOddsSection(section) ? peiLvWhiteView() : explanationHeader();
}

View *PeiLvInfoView::viewForFooter(TableView &, int) { return peiLvWhiteView(); }

View *PeiLvInfoView::explanationHeader()
{
    View *header = peiLvWhiteView();
    auto *heading = new Label(QRectF(5, 15, 100, 20));
    heading->setFont(Font::system(16));
    heading->setTextColor(peiLvHeadingColor);
    heading->setText(m_titleArr.at(1));
    header->addSubview(heading);

    auto style = std::make_shared<CTTextStyleModel>();
    style->lineSpace = 5;
    style->numberOfLines = -1;
    style->highlightBackgroundColor = Color::clear();
    style->font = Font::system(15);
    style->textColor = peiLvBodyColor;
    style->keyColor = peiLvLinkColor;
    auto *link = new CTTextDisplayView(QRectF(110, 10, 150, 25));
    link->setBackgroundColor(Color::clear());
    link->delegate = this;
    link->setStyleModel(style);
    // The "${...}" marks the words as a touchable key. ct_textDisplayView compares the touched
    // value with the same linkText(), so both must keep using it.
    link->setText(QStringLiteral("${%1}").arg(linkText()));
    header->addSubview(link);
    return header;
}

TableViewCell *PeiLvInfoView::cellForRow(TableView &table, const IndexPath &indexPath)
{
    // A new cell is made for each call instead of a reused one. The fillers only add subviews, so
    // a reused cell would keep its old labels under the new ones.
    auto *cell = new PeiLvCell(QStringLiteral("CELL"));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    // The same height goes to the cell's frame and to the filler, so the lines and labels end
    // where the row ends.
    const qreal height = heightForRow(table, indexPath);
    cell->setFrame(QRectF(0, 0, width(), height));
    if (isOddsSection(indexPath.section))
        fillOddsRow(cell->contentView(), indexPath.row, height);
    else
        fillExplanationRow(cell->contentView());
    return cell;
}

void PeiLvInfoView::fillOddsRow(View *content, int row, qreal height) const
{
    const qreal width = this->width();
    const QJsonObject values = m_daXiaoArr.value(row);
    Label *name = nullptr;
    Label *info = nullptr;
    // The heading row fills both columns with its colour: the name from 0 to 160 and the odds from
    // 161 to the right edge, with the column line between them.
    if (row == 0) {
        name = peiLvRowLabel(content, QRectF(0, 1, kPeiLvColumnX, height - 2), peiLvRowText(values, "name"));
        info = peiLvRowLabel(content, QRectF(kPeiLvColumnX + 1, 1, width - kPeiLvColumnX - 1, height - 2),
                             peiLvRowText(values, "Info"));
        for (Label *label : {name, info}) {
            label->setBackgroundColor(peiLvHeadingRowColor);
            label->setTextColor(Color::white());
        }
        info->setTextAlignment(Qt::AlignHCenter);
    } else {
        // The odds label takes half of the right column and ends 17 points before the edge. At a
        // width of 375 it is 107 wide and runs from 251 to 358.
        const qreal column = (width - kPeiLvColumnX - 1) / 2;
        // The label is 153 wide, centred in the 160 column. Row heights are measured at 154 and 15
        // points while the text is drawn at 14, so a change of width or font here needs a look at
        // getCellHeightWithAttributedString.
        name = peiLvRowLabel(content, QRectF(3.5, 1, 153, height - 2), peiLvRowText(values, "name"));
        info = peiLvRowLabel(content, QRectF(width - column - 17, 1, column, height - 2), peiLvRowText(values, "Info"));
        for (Label *label : {name, info})
            label->setTextColor(peiLvBodyColor);
        info->setTextAlignment(Qt::AlignLeft);
    }
    name->setTextAlignment(Qt::AlignHCenter);
    // The lines are added after the labels and so lie on top of them where they meet.
    auto *bottomLine = new View(QRectF(0, height - 1, width, 1));
    auto *columnLine = new View(QRectF(kPeiLvColumnX, 0, 1, height));
    for (View *line : {bottomLine, columnLine}) {
        line->setBackgroundColor(peiLvLineColor);
        content->addSubview(line);
    }
}

void PeiLvInfoView::fillExplanationRow(View *content) const
{
    const qreal textWidth = width() - 15;
    const qreal height = getHeightWithAttributedString(m_descriptionStr, textWidth);
    auto *label = new Label(QRectF(10, 0, textWidth, height + 50));
    label->setFont(Font::system(14));
    label->setNumberOfLines(0);
    label->setLineBreakMode(Label::LineBreak::CharWrap);
    label->setTextColor(peiLvBodyColor);
    label->setLineSpacing(3);
    label->setText(m_descriptionStr);
    content->addSubview(label);
}

void PeiLvInfoView::ct_textDisplayView(CTTextDisplayView *, const QMap<QString, QString> &obj)
{
    // Touches on other keys, and touches before a block is set, do nothing. The block gets "回水规则",
    // not the link's own words.
    if (obj.value(QStringLiteral("value")) == linkText() && m_huiShuiBlock)
        m_huiShuiBlock(QStringLiteral("回水规则"));
}
