#include "platform/core/Clock.h"
#include "platform/views/ImageView.h"
#include "prizes/EView.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

// The fill of each star level's sectors on the disc picture.
const QColor levelColour[] = {{}, QColor(0xFF, 0xF1, 0xD6), QColor(0xFF, 0xD9, 0xA0), QColor(0xFF, 0xB7, 0x66),
                              QColor(0xFF, 0x8A, 0x4C), QColor(0xE8, 0x45, 0x3C)};

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

}  // namespace

// The sector table and the drawn disc agree: for every level, each of its
// sectors at either end of the offsets stops under the pointer (straight up
// from the centre) with that level's colour.
TEST(WheelDisc, EveryLevelStopsOnItsOwnColourUnderThePointer)
{
    EView wheel(QRectF(0, 0, 300, 300));
    const QPoint underThePointer(150, 150 - 132);  // between the rim and the sector's words
    for (int level = 1; level <= 5; ++level) {
        for (quint32 pick = 0; pick < 5; ++pick) {
            Random::setSource([pick] { return pick; });
            const int sector = EView::stopSector(level);
            for (const int u : {0, 19}) {
                SCOPED_TRACE(testing::Message() << "level " << level << " sector " << sector << " offset " << u);
                wheel.bgView->setRotation(EView::stopAngle(sector, u));
                const QColor shown = wheel.grab().toImage().pixelColor(underThePointer);
                EXPECT_TRUE(near(shown, levelColour[level])) << qPrintable(shown.name());
            }
        }
    }
    Random::setSource(std::function<quint32()>());
}
