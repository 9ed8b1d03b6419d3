/*
 * Builds and fills the row that shows one bet record: a header line, the bet itself and four
 * captioned lines over a background image. The constructor makes the image and the labels once.
 * setValueWithModel then turns a ResultModel into a RecordRowContent and writes each value label
 * from it, while layoutSubviews places everything from the current bounds. Captions and values are
 * paired by position alone, so lineCaptions and the array in layoutSubviews have to change
 * together.
 */
#include "betting/recordResultCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

namespace {

// The same text under which recordResultVC registers and dequeues these cells.
const QString recordCellIdentifier = QStringLiteral("recordResultCell");
// The layout's own caption of the bet, and the other captions by line.
const QString betCaption = QStringLiteral("投注内容");
const char *const lineCaptions[] = {"投注金额", "派奖金额", "开奖结果", "开奖类型"};
constexpr qreal recordLineHeight = 24;
constexpr qreal recordCaptionWidth = 72;
// Measured from the row's edge, not the box's: the box starts at 10, so the text stands 12 inside
// it.
constexpr qreal recordInset = 22;

}  // namespace

recordResultCell::recordResultCell(QWidget *parent)
    : TableViewCell(recordCellIdentifier, parent), m_diimage(new ImageView)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    // Added before the labels, so that they stand over it.
    addSubview(m_diimage);
    m_qishuLab = addLabel(15);
    m_qishuLab->setFont(Font::bold(15));
    m_tureTime = addLabel(12);
    m_tureTime->setTextAlignment(Qt::AlignRight);
    m_tureTime->setTextColor(colorOf(RecordTone::Grey));
    m_touzhuLAB = addLabel(13);
    for (const char *caption : lineCaptions) {
        Label *label = addLabel(13);
        label->setText(QString::fromUtf8(caption));
        m_captions << label;
    }
    // The bet's caption is kept out of m_captions because its text can change with the record, but
    // it shares their grey.
    for (Label *caption : m_captions + QList<Label *>{m_touzhuLAB})
        caption->setTextColor(colorOf(RecordTone::Grey));
    m_leixingLab = addLabel(13);
    m_orderTime = addLabel(13);
    m_winnerPaid = addLabel(13);
    m_resultLab = addLabel(13);
    m_tureLleiText = addLabel(13);
    m_profitLoss = addLabel(17);
    m_profitLoss->setFont(Font::bold(17));
    m_profitLoss->setTextAlignment(Qt::AlignRight);
}

QColor recordResultCell::colorOf(RecordTone tone)
{
    // Without a default label the compiler can warn about a tone that has no case; Normal leaves
    // the switch for the dark grey below.
    switch (tone) {
    case RecordTone::Red:
        return Color::rgb(217, 32, 48);
    case RecordTone::Green:
        return Color::rgb(0, 128, 0);
    case RecordTone::Grey:
        return Color::rgb(137, 137, 137);
    case RecordTone::Normal:
        break;
    }
    return Color::rgb(51, 51, 51);
}

Label *recordResultCell::addLabel(qreal fontSize)
{
    auto *label = new Label;
    label->setFont(Font::system(fontSize));
    label->setTextColor(colorOf(RecordTone::Normal));
    addSubview(label);
    return label;
}

// Sets the tone's colour on the whole label first, then lays red over the highlighted range if
// there is one. The colour is set on each call, so a reused row does not keep the tone of its last
// record.
void recordResultCell::show(Label *label, const RecordText &text)
{
    label->setTextColor(colorOf(text.tone));
    AttributedString shown(text.text);
    if (text.highlight) {
        TextAttributes red;
        red.foregroundColor = colorOf(RecordTone::Red);
        shown.addAttributes(*text.highlight, red);
    }
    label->setAttributedText(shown);
}

void recordResultCell::setValueWithModel(const ResultModel &model)
{
    // Made at the first call and shared by the rows after that, so scrolling does not load the
    // image again.
    static const QImage background = Images::resizable(Images::named(QStringLiteral("jlcx-bgkuang")),
                                                       QMarginsF(10, 10, 10, 10));
    m_diimage->setImage(background);
    const RecordRowContent row = RecordRowContent::withModel(model);
    m_touzhuLX = row.touzhuLX;
    m_leixingInt = row.leixingInt;
    m_qishuLab->setText(row.qishuLab);
    m_orderTime->setText(row.orderTime);
    m_tureTime->setText(row.tureTime);
    m_winnerPaid->setText(row.winnerPaid);
    // A record without a caption of its own gets the standard one back; skipping the label instead
    // would leave the previous record's text in a reused row.
    m_touzhuLAB->setText(row.touzhuLAB.value_or(betCaption));
    show(m_leixingLab, row.leixingLab);
    show(m_resultLab, row.resultLab);
    show(m_tureLleiText, row.tureLleiText);
    show(m_profitLoss, row.profitLoss);
    // Set both ways each time, since the row may have been hidden or shown for another record.
    m_profitLoss->setHidden(!row.profitLossShown);
}

void recordResultCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRectF box = bounds().adjusted(10, 5, -10, -5);
    m_diimage->setFrame(box);
    const qreal width = box.width() - 2 * (recordInset - 10);
    const qreal left = recordInset;
    // In a row 180 high the box starts at 5, which puts the header line at 15, the bet at 47 and
    // the captioned lines at 71, 95, 119 and 143, the last ending at 167.
    qreal y = box.top() + 10;
    m_qishuLab->setFrame(QRectF(left, y, width * 0.6, recordLineHeight + 4));
    m_tureTime->setFrame(QRectF(left + width * 0.5, y, width * 0.5, recordLineHeight + 4));
    y += recordLineHeight + 8;
    const qreal valueLeft = left + recordCaptionWidth;
    const qreal valueWidth = width - recordCaptionWidth;
    m_touzhuLAB->setFrame(QRectF(left, y, recordCaptionWidth, recordLineHeight));
    m_leixingLab->setFrame(QRectF(valueLeft, y, valueWidth, recordLineHeight));
    // In the order of lineCaptions: m_orderTime stands beside 投注金额, whatever its name says. The
    // loop indexes this array by caption, so it needs at least as many entries.
    Label *values[] = {m_orderTime, m_winnerPaid, m_resultLab, m_tureLleiText};
    for (int line = 0; line < m_captions.size(); ++line) {
        y += recordLineHeight;
        m_captions[line]->setFrame(QRectF(left, y, recordCaptionWidth, recordLineHeight));
        values[line]->setFrame(QRectF(valueLeft, y, valueWidth, recordLineHeight));
    }
    // The win or loss stands at the right of the amounts.
    m_profitLoss->setFrame(QRectF(left + width * 0.5, box.top() + 10 + recordLineHeight + 8 + recordLineHeight,
                                  width * 0.5, 2 * recordLineHeight));
}
