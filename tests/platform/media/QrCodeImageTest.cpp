#include "platform/media/QrCodeImage.h"
#include "tests/platform/media/QrDecoding.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

namespace {

// The most bytes that level M holds in one code.
constexpr int kLevelMBytes = 2331;

}  // namespace

TEST(QrCodeImage, ReadsBackTheTextItWasMadeOf)
{
    struct Case {
        QString text;
        int side;
    };
    const QList<Case> cases{
        {QStringLiteral("TAVORAN-2026"), 140},
        {QStringLiteral("邀请你加入 Tavoran"), 140},
        {QStringLiteral("http://127.0.0.1:8888/reg.aspx?code=Ab12&from=agent"), 140},
        // Too many modules for 140 pixels: read at its drawn size.
        {QString(kLevelMBytes, QLatin1Char('q')), 177 * 5 + 10},
    };
    for (const Case &c : cases) {
        const QImage image = QrCodeImage::make(c.text, c.side);
        ASSERT_FALSE(image.isNull()) << c.text.size();
        EXPECT_EQ(image.size(), QSize(c.side, c.side));
        EXPECT_EQ(decodedQrCodes(image), QStringList{c.text}) << c.text.left(40).toStdString();
    }
}

TEST(QrCodeImage, IsBlackOnWhite)
{
    const QImage image = QrCodeImage::make(QStringLiteral("colours"), 140).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "a light border for the reader";
}

TEST(QrCodeImage, AnEmptyOrOversizedTextGivesANullImageAndAWarningWithoutTheText)
{
    const LogCapture log;
    EXPECT_TRUE(QrCodeImage::make(QString(), 140).isNull());
    EXPECT_TRUE(QrCodeImage::make(QString(kLevelMBytes, QLatin1Char('q')) + QStringLiteral("zz"), 140).isNull());
    // Three bytes a character: 778 of them are 2334 bytes.
    EXPECT_TRUE(QrCodeImage::make(QString(778, QChar(0x590D)), 140).isNull());
    ASSERT_EQ(log.lines().size(), 3);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("qqqq")) || line.contains(QChar(0x590D))) << line.toStdString();
}
