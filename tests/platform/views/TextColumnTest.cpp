#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/TextColumn.h"
#include "platform/views/TextLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Words of many lengths with line breaks among them, a word longer than a line, and Han text.
QString manyLines(qsizetype length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += QString(1 + i * 7 % 13, QChar(u'a' + i % 26)) + (i % 97 == 5 ? u'\n' : u' ');
        if (i % 211 == 17)
            text += QString(400, QChar(u'x')) + u' ';
        if (i % 101 == 3)
            text += QStringLiteral("系统将于今晚进行维护，请提前安排。");
    }
    return text;
}

Label *textLabel(const AttributedString &text, qreal spacing)
{
    auto *label = new Label(QRectF(0, 0, 260, 0));
    label->setFont(Font::system(15));
    label->setNumberOfLines(0);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setLineSpacing(spacing);
    label->setAttributedText(text);
    return label;
}

}  // namespace

// A layout from a line's start makes the lines that the whole text's layout makes from there,
// in the same places along them.
TEST(TextColumnTest, ALayoutFromALinesStartMakesTheLinesOfTheWholeText)
{
    const QString text = manyLines(60000);
    for (const qreal spacing : {0.0, 6.0}) {
        SCOPED_TRACE(spacing);
        std::unique_ptr<Label> label(textLabel(AttributedString(text), spacing));
        const TextLayout whole(AttributedString(text), label->layoutOptions(260));
        ASSERT_GT(whole.lines().size(), 1500);
        for (const qsizetype first : {qsizetype(1), whole.lines().size() / 3, whole.lines().size() - 5}) {
            TextLayout::Options options = label->layoutOptions(260);
            options.startAt = whole.lines().at(first).range.location;
            options.maximumLength = 2000;
            const TextLayout from(AttributedString(text), options);
            ASSERT_TRUE(from.isTruncated() == (from.lines().last().range.end() < text.size()));
            if (from.isTruncated())
                EXPECT_GE(from.lines().last().range.end() - options.startAt, 2000);
            const qreal shift = whole.lines().at(first).band.top();
            for (qsizetype at = 0; at < from.lines().size(); ++at) {
                const TextLayout::Line &line = from.lines().at(at), &expected = whole.lines().at(first + at);
                ASSERT_EQ(line.range, expected.range) << "line " << first + at;
                EXPECT_NEAR(line.band.top() + shift, expected.band.top(), 0.01) << "line " << first + at;
                EXPECT_NEAR(line.band.left(), expected.band.left(), 0.01) << "line " << first + at;
            }
        }
    }
}

// The column lays out about what it is asked for, and once it has laid out the whole text it
// is as high as a label of it and draws what the label draws, the empty lines at its end too.
TEST(TextColumnTest, TheColumnLaysOutWhatIsAskedForAndEndsAsHighAsALabelOfTheText)
{
    for (const QString &text : {manyLines(60000), manyLines(60000) + QStringLiteral("\n\n")}) {
        std::unique_ptr<Label> label(textLabel(AttributedString(text), 6));
        TextColumn column(AttributedString(text), label->layoutOptions(260));
        const quint64 before = TextLayout::charactersLaidOut();
        column.layOutTo(1000);
        EXPECT_GE(column.laidOutHeight(), 1000);
        EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(text.size() / 6)) << "laid out beyond what was asked";
        EXPECT_FALSE(column.isLaidOutWhole());

        column.layOutTo(TextLayout::kUnlimited);
        ASSERT_TRUE(column.isLaidOutWhole());
        EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(text.size() * 3 / 2)) << "lines laid out again";
        const QSizeF labelSize = label->sizeThatFits(QSizeF(260, 1e7));
        EXPECT_EQ(std::ceil(column.laidOutHeight()), labelSize.height());

        // The same lines drawn in the same places: the end, where every line before counts.
        const qreal height = column.laidOutHeight();
        column.setFrame(QRectF(0, 0, 260, height));
        label->setFrame(QRectF(0, 0, 260, height));
        const QRect end(0, int(height) - 300, 260, 300);
        const auto drawn = [&end](QWidget &view) {
            QImage image(end.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            view.render(&image, QPoint(), QRegion(end));
            return image;
        };
        EXPECT_EQ(drawn(column), drawn(*label));
    }
}
