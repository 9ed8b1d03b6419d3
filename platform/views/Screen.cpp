#include "platform/views/Screen.h"

#include <optional>

namespace Screen {
namespace {

constexpr qreal kWidth = 375;
constexpr qreal kHeight = 667;
constexpr qreal kTallHeight = 812;

std::optional<bool> &tallOverride()
{
    static std::optional<bool> value;
    return value;
}

bool tallProfile()
{
    if (tallOverride())
        return *tallOverride();
    return qEnvironmentVariable("TAVORAN_SCREEN").compare(QLatin1String("tall"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QRectF bounds() { return QRectF(0, 0, width(), height()); }
qreal width() { return kWidth; }
qreal height() { return tallProfile() ? kTallHeight : kHeight; }
bool isTallScreen() { return height() == kTallHeight; }
void setTall(bool tall) { tallOverride() = tall; }

}  // namespace Screen
