/*
 * Lays out the big/small and odd/even page as a grid of five columns, each cell a name over its
 * odds with a button on top. The constructor places the highlight, then the cells with starting
 * texts; showRules later rewrites the labels by index. Loading, highlighting and the current rule
 * are left to BetPickerPage.
 */
#include "betting/DanShuangImageView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

constexpr int kDanShuangColumns = 5;
constexpr qreal kDanShuangTop = 64;
constexpr qreal kDanShuangRowPitch = 65;
constexpr qreal kDanShuangCellHeight = 64;
constexpr qreal kDanShuangButtonWidth = 40;

Label *danShuangCellLabel(View *cell, qreal top, qreal width)
{
    auto *label = new Label(QRectF(0, top, width, 12));
    label->setFont(Font::system(14));
    label->setTextColor(Color::white());
    label->setTextAlignment(Qt::AlignHCenter);
    cell->addSubview(label);
    return label;
}

}  // namespace

DanShuangImageView::DanShuangImageView(const QRectF &frame, QWidget *parent)
    : BetPickerPage(frame,
                    {QStringLiteral("img_fj_daxiaodanshuang_di"), QStringLiteral("大小单双"),
                     QStringLiteral("img_cjf_danshuang_tb"), QStringLiteral("中奖和值:%1"), 1, cellCount},
                    parent)
{
    const qreal width = pageWidth();
    m_winnumber->setFrame(QRectF(5, m_title->frame().bottom() + 10, width - 10, 14));
    m_winnumber->setFont(Font::system(12));
    m_winnumber->setAdjustsFontSizeToFitWidth(true);
    m_winnumber->setMinimumScaleFactor(0.5);

    const qreal cellWidth = width / kDanShuangColumns;
    // This is the same rectangle as the button of cell 0 gets below, and it must be added before
    // the cells: addCellButton then finds the highlight's centre inside that button and selects
    // it.
    addHighlight(this, QRectF((cellWidth - kDanShuangButtonWidth) / 2, kDanShuangTop, kDanShuangButtonWidth,
                              kDanShuangCellHeight));
    addTouZhuContentView(this,
                         {QStringLiteral("大"), QStringLiteral("小"), QStringLiteral("单"), QStringLiteral("双"),
                          QStringLiteral("极大"), QStringLiteral("极小"), QStringLiteral("小单"),
                          QStringLiteral("大单"), QStringLiteral("小双"), QStringLiteral("大双")},
                         // No odds are shown before the server's.
                         QStringList(cellCount, PlayModel().cellOddsText(1)));
}

void DanShuangImageView::addTouZhuContentView(View *container, const QStringList &topArray,
                                              const QStringList &bottomArray)
{
    const qreal cellWidth = pageWidth() / kDanShuangColumns;
    for (int i = 0; i < cellCount; ++i) {
        // On a page 337 wide a cell is 67.4 wide, so cell 7 is in column 2, row 1, at x = 134.8
        // and y = 64 + 65 = 129.
        const qreal x = (i % kDanShuangColumns) * cellWidth;
        const qreal y = kDanShuangTop + (i / kDanShuangColumns) * kDanShuangRowPitch;
        auto *cell = new View(QRectF(x, y, cellWidth, kDanShuangCellHeight));
        container->addSubview(cell);
        Label *name = danShuangCellLabel(cell, 15, cellWidth);
        Label *odds = danShuangCellLabel(cell, 37, cellWidth);
        name->setText(topArray.value(i));
        odds->setText(bottomArray.value(i));
        // Appending in cell order is what lets showRules reach cell i's labels by index.
        m_topArr << name;
        m_bottomArr << odds;
        // The button goes into the container, not the cell, so that it shares the highlight's
        // superview and coordinates.
        addCellButton(container,
                      QRectF(x + (cellWidth - kDanShuangButtonWidth) / 2, y, kDanShuangButtonWidth,
                             kDanShuangCellHeight),
                      i);
    }
}

void DanShuangImageView::showRules(const QStringList &names, const QStringList &odds)
{
    // Both lists have equal length, as fill appends to them in pairs. With fewer rules than cells,
    // the remaining labels keep their texts.
    for (int i = 0; i < names.size() && i < cellCount; ++i) {
        m_topArr.at(i)->setText(names.at(i));
        m_bottomArr.at(i)->setText(odds.at(i));
    }
}

void DanShuangImageView::cellBtnClick(Button *button)
{
    // Set before the base call, so the block told of the new rule already finds the tapped index
    // here.
    m_tagBut = button->tag() - firstCellTag;
    BetPickerPage::cellBtnClick(button);
}
