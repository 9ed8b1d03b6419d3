/*
 * Lays out the number cells in a grid of five columns inside a scroll view that shows two rows at
 * a time. The constructor places the winning-number line, the scroll view and the highlight.
 * showRules sizes the scrolled content, clears the old cells and has addTouZhuContentView build
 * new ones, each a view with two labels and a button over it.
 */
#include "betting/ShuZiImageView.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"

#include <cmath>

namespace {

constexpr int kShuZiColumns = 5;
constexpr qreal kShuZiRowPitch = 65;
constexpr qreal kShuZiCellHeight = 64;
constexpr qreal kShuZiButtonWidth = 40;

Label *shuZiCellLabel(View *cell, qreal top, qreal width, qreal fontSize, const QString &text)
{
    auto *label = new Label(QRectF(0, top, width, 12));
    label->setFont(Font::system(fontSize));
    label->setTextColor(Color::white());
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    cell->addSubview(label);
    return label;
}

}  // namespace

ShuZiImageView::ShuZiImageView(const QRectF &frame, QWidget *parent)
    : BetPickerPage(frame,
                    {QStringLiteral("img_fj_caishuzi_di"), QStringLiteral("猜数字"),
                     QStringLiteral("img_cjf_caishuzi_tb"), QStringLiteral("中奖号码:%1"), 1, cellCount},
                    parent)
{
    const qreal width = pageWidth();
    m_winnumber->setFrame(QRectF(5, m_title->frame().bottom() + 10, width - 10, 14));
    m_winnumber->setFont(Font::system(12));

    // Paging moves by the view's own height, so 2 * 65 = 130 points makes each page exactly two
    // rows.
    m_contentScrollView = new ScrollView(QRectF(0, 64, width, 2 * kShuZiRowPitch));
    m_contentScrollView->setPagingEnabled(true);
    m_contentScrollView->setBounces(false);
    m_contentScrollView->setShowsHorizontalScrollIndicator(false);
    addSubview(m_contentScrollView);
    const qreal cellWidth = width / kShuZiColumns;
    // Starts over the first cell's button, centred in the column by the same sum as the buttons
    // below.
    addHighlight(m_contentScrollView,
                 QRectF((cellWidth - kShuZiButtonWidth) / 2, 0, kShuZiButtonWidth + 1, kShuZiCellHeight));
}

void ShuZiImageView::addTouZhuContentView(View *container, const QStringList &topArray,
                                          const QStringList &bottomArray)
{
    const qreal cellWidth = pageWidth() / kShuZiColumns;
    for (int i = 0; i < topArray.size() && i < cellCount; ++i) {
        // Index 7 falls in column 2 of row 1, so its cell starts at two cell widths and y = 65.
        const qreal x = (i % kShuZiColumns) * cellWidth;
        const qreal y = (i / kShuZiColumns) * kShuZiRowPitch;
        View *cell = addCellView(container, QRectF(x, y, cellWidth, kShuZiCellHeight));
        shuZiCellLabel(cell, 15, cellWidth, 14, topArray.at(i));
        // A name without matching odds gets an empty second label, as value() tolerates a short
        // list.
        shuZiCellLabel(cell, 37, cellWidth, 13, bottomArray.value(i));
        addCellButton(container,
                      QRectF(x + (cellWidth - kShuZiButtonWidth) / 2, y, kShuZiButtonWidth, kShuZiCellHeight), i);
    }
}

void ShuZiImageView::showRules(const QStringList &names, const QStringList &odds)
{
    // The height counts every rule, those without a cell too.
    const qreal rows = std::ceil(dataArr().size() / double(kShuZiColumns));
    // With 28 rules, 28 / 5 rounds up to 6 rows and 390 points, three full pages.
    m_contentScrollView->setContentSize(QSizeF(pageWidth(), kShuZiRowPitch * rows));
    // Needed before the build, which only adds cells and would otherwise stack them on the old
    // ones.
    clearCells();
    addTouZhuContentView(m_contentScrollView, names, odds);
}
