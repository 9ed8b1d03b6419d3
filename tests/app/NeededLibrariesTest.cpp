// The app executable links no web engine, multimedia, network, Quick or Qml
// library and no secret store, chat, QR code or voice library directly: the
// loader would map and relocate them before the first frame, though no page
// shows, nothing plays, no request goes, no secret is read, no chat starts and
// no QR code or voice message is made at start-up. The web engine comes with
// the first web view, the multimedia libraries with the first sound, voice or
// movie, the network's with the first request, the secret store with the
// first use of the keychain, each of the other libraries with its first use.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <elf.h>

#include <cstring>

namespace {

// The DT_NEEDED entries of a 64-bit ELF file, or an error.
struct NeededLibraries {
    QStringList names;
    QString error;
};

template <typename T>
bool readAt(const QByteArray &file, quint64 offset, T &value)
{
    if (offset > quint64(file.size()) || quint64(file.size()) - offset < sizeof(T))
        return false;
    std::memcpy(&value, file.constData() + offset, sizeof(T));
    return true;
}

NeededLibraries neededLibrariesOf(const QString &path)
{
    QFile elf(path);
    if (!elf.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, elf.errorString())};
    const QByteArray file = elf.readAll();
    Elf64_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {{}, QStringLiteral("%1 is not a 64-bit ELF file").arg(path)};
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic;
        if (!readAt(file, header.e_shoff + quint64(i) * header.e_shentsize, dynamic))
            return {{}, QStringLiteral("%1: section %2 lies outside the file").arg(path).arg(i)};
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        Elf64_Shdr strings;
        if (!readAt(file, header.e_shoff + quint64(dynamic.sh_link) * header.e_shentsize, strings))
            return {{}, QStringLiteral("%1: no string table for the dynamic section").arg(path)};
        NeededLibraries needed;
        for (quint64 at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            if (!readAt(file, at, entry) || entry.d_tag == DT_NULL)
                break;
            const quint64 name = strings.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < quint64(file.size()))
                needed.names << QString::fromLatin1(file.constData() + name);
        }
        return needed;
    }
    return {{}, QStringLiteral("%1 has no dynamic section").arg(path)};
}

TEST(NeededLibraries, TheAppLinksNoWebEngineMultimediaNetworkQuickOrQml)
{
    const NeededLibraries needed = neededLibrariesOf(QStringLiteral(TAVORAN_APP_EXECUTABLE));
    ASSERT_TRUE(needed.error.isEmpty()) << qPrintable(needed.error);
    // Read right: the app does link Qt's widgets.
    ASSERT_TRUE(needed.names.contains(QStringLiteral("libQt6Widgets.so.6"))) << qPrintable(needed.names.join(", "));
    static const QRegularExpression late(QStringLiteral("^libQt6(WebEngine|WebChannel|Multimedia|Network|Quick|Qml)"));
    EXPECT_TRUE(needed.names.filter(late).isEmpty()) << qPrintable(needed.names.join(", "));
}

TEST(NeededLibraries, TheAppLinksNoSecretStoreChatQrCodeOrVoiceLibrary)
{
    const NeededLibraries needed = neededLibrariesOf(QStringLiteral(TAVORAN_APP_EXECUTABLE));
    ASSERT_TRUE(needed.error.isEmpty()) << qPrintable(needed.error);
    static const QRegularExpression late(QStringLiteral(
        "^lib(secret-|gio-|gobject-|strophe\\.|xml2\\.|idn\\.|sqlite3\\.|qrencode\\.|opencore-amrnb\\.)"));
    EXPECT_TRUE(needed.names.filter(late).isEmpty()) << qPrintable(needed.names.join(", "));
}

}  // namespace
