/*
 * Lays out up to four picture cells in two columns straight on the page, without scrolling.
 * showRules clears the old cells and passes four fixed picture names with the odds to
 * addContentView, which pairs them by index. captionFor replaces the base page's caption in one
 * case, a tap on the triple.
 */
#include "betting/TeShuImageView.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

constexpr int kTeShuColumns = 2;
constexpr qreal kTeShuTop = 70;
constexpr qreal kTeShuRowPitch = 65;
constexpr qreal kTeShuCellWidth = 54;
constexpr qreal kTeShuCellHeight = 64;

}  // namespace

const QString &TeShuImageView::tripleName()
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString name = QStringLiteral("豹子");
    return name;
}

const QString &TeShuImageView::tripleCaption()
{
    static const QString caption = QStringLiteral("三个数字一致即为中奖");
    return caption;
}

TeShuImageView::TeShuImageView(const QRectF &frame, QWidget *parent)
    : BetPickerPage(frame,
                    {QStringLiteral("img_fj_teshuwanfai_di"), QStringLiteral("特殊玩法"),
                     QStringLiteral("img_cjf_teshuwanfai_tb"), QStringLiteral("中奖和值:%1"), 2, cellCount},
                    parent)
{
    m_winnumber->setFrame(QRectF(0, 47, pageWidth(), 15));
    m_winnumber->setFont(Font::system(13));
    const qreal half = pageWidth() / kTeShuColumns;
    // The same frame that addContentView computes for index 0, so the highlight starts on the
    // first cell; change both together.
    addHighlight(this, QRectF((half - kTeShuCellWidth) / 2, kTeShuTop, kTeShuCellWidth, kTeShuCellHeight));
}

void TeShuImageView::addContentView(const QStringList &pictures, const QStringList &titles)
{
    const qreal half = pageWidth() / kTeShuColumns;
    for (int i = 0; i < titles.size() && i < cellCount; ++i) {
        // Each cell is centred in its half of the page. Index 3 is column 1 of row 1: its x is one
        // half further right than the first cell's, its y 70 + 65 = 135.
        const QRectF frame((half - kTeShuCellWidth) / 2 + (i % kTeShuColumns) * half,
                           kTeShuTop + (i / kTeShuColumns) * kTeShuRowPitch, kTeShuCellWidth, kTeShuCellHeight);
        View *cell = addCellView(this, frame);
        auto *picture = new ImageView(QRectF(13, 8, 28, 28));
        // The odds decide how many cells are built; a cell beyond the picture list would get an
        // empty image name.
        picture->setImageNamed(pictures.value(i));
        cell->addSubview(picture);
        auto *odds = new Label(QRectF(0, 44, kTeShuCellWidth, 12));
        odds->setFont(Font::system(12));
        odds->setTextColor(Color::white());
        odds->setTextAlignment(Qt::AlignHCenter);
        odds->setText(titles.at(i));
        cell->addSubview(odds);
        addCellButton(this, frame, i);
    }
}

void TeShuImageView::showRules(const QStringList &names, const QStringList &odds)
{
    Q_UNUSED(names);
    clearCells();
    // The order must match that of the rules in the room's odds, since nothing but the index ties
    // a picture to its odds.
    addContentView({QStringLiteral("cjf-teshu-hong"), QStringLiteral("cjf-teshu-lv"), QStringLiteral("cjf-teshu-lan"),
                    QStringLiteral("cjf-teshu-baozi")},
                   odds);
}

QString TeShuImageView::captionFor(const PlayModel &rule, bool tapped) const
{
    // Without a tap the triple keeps the base caption, like the other rules.
    if (tapped && rule.Name() == tripleName())
        return tripleCaption();
    return BetPickerPage::captionFor(rule, tapped);
}
