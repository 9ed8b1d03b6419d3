/*
 * Answers how big the app's screen is, from a fixed list of sizes. A size set by setSize or
 * setTall wins over the TAVORAN_SCREEN environment variable, and 375x667 is used when neither
 * gives one. Nothing is cached or announced: the variable is read again on each query, and callers
 * see a change only when they ask again.
 */
#include "platform/views/Screen.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace Screen {
namespace {

constexpr QSizeF kDefaultSize(375, 667);
constexpr QSizeF kTallSize(375, 812);
// The warning in environmentSize lists these sizes by hand and must change with them.
constexpr std::array kSizes{QSizeF(320, 480), QSizeF(320, 568), kDefaultSize, kTallSize, QSizeF(414, 736)};

bool isScreenSize(const QSizeF &size) { return std::ranges::find(kSizes, size) != kSizes.end(); }

std::optional<QSizeF> &sizeOverride()
{
    static std::optional<QSizeF> size;
    return size;
}

// "tall", or a width and a height such as "320x568".
std::optional<QSizeF> sizeNamed(const QString &name)
{
    if (name.compare(QLatin1String("tall"), Qt::CaseInsensitive) == 0)
        return kTallSize;
    // Empty parts are kept so that "320x568x" makes three parts and is refused.
    const QStringList parts = name.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    bool widthRead = false, heightRead = false;
    const QSizeF size = parts.size() == 2 ? QSizeF(parts[0].trimmed().toInt(&widthRead), parts[1].trimmed().toInt(&heightRead))
                                          : QSizeF();
    if (widthRead && heightRead && isScreenSize(size))
        return size;
    return std::nullopt;
}

QSizeF environmentSize()
{
    const QString name = qEnvironmentVariable("TAVORAN_SCREEN").trimmed();
    if (name.isEmpty())
        return kDefaultSize;
    if (const std::optional<QSizeF> size = sizeNamed(name))
        return *size;
    // Remembers the last name complained about, since each query comes through here and would
    // repeat the warning.
    static QString warned;
    if (warned != name) {
        warned = name;
        qWarning().noquote() << "TAVORAN_SCREEN:" << name << "is not a screen size of the app"
                             << "(tall, 320x480, 320x568, 375x667, 375x812 or 414x736); using 375x667";
    }
    return kDefaultSize;
}

QSizeF size() { return sizeOverride() ? *sizeOverride() : environmentSize(); }

}  // namespace

QRectF bounds() { return QRectF(QPointF(0, 0), size()); }
qreal width() { return size().width(); }
qreal height() { return size().height(); }
// The height alone decides, as no other size in kSizes is 812 high.
bool isTallScreen() { return height() == kTallSize.height(); }

bool setSize(const QSizeF &newSize)
{
    if (!isScreenSize(newSize))
        return false;
    sizeOverride() = newSize;
    return true;
}

// False also sets an override, so the environment variable stays ignored until resetSize.
void setTall(bool tall) { setSize(tall ? kTallSize : kDefaultSize); }
void resetSize() { sizeOverride().reset(); }

}  // namespace Screen
