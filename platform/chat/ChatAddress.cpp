/*
 * Builds chat addresses from their parts and takes them apart again. Building runs the user and
 * the resource through libidn and gives up the whole address when either fails; the domain is used
 * as given and just has to be non-empty. Taking apart is plain text search that cuts the resource
 * off first, so an "@" inside a resource is not mistaken for the one after the user.
 */
#include "platform/chat/ChatAddress.h"

#include "platform/core/LazyLibrary.h"

#include <stringprep.h>

#include <cstdlib>

namespace {

// libidn, loaded with the first address.
struct IdnFunctions {
    LazyLibrary library{"idn", 12};
    TAVORAN_LAZY_FUNCTION(library, stringprep_profile)
};

IdnFunctions &idn()
{
    // Built on the first call and once only, even when several threads make that call together.
    static IdnFunctions functions;
    return functions;
}

// The text through a stringprep profile; addresses allow at most 1023 bytes a part.
std::optional<QString> prepared(const QString &text, const char *profile)
{
    // Without the library no user part can be prepared, so make() yields nullopt rather than an
    // unprepared address.
    if (!idn().library.loaded())
        return std::nullopt;
    char *out = nullptr;
    // The temporary UTF-8 text lives until the call has returned. The result in `out` is allocated
    // by libidn and has to be freed here on both paths; freeing null is harmless.
    if (idn().stringprep_profile(text.toUtf8().constData(), &out, profile, Stringprep_profile_flags(0))
        != STRINGPREP_OK) {
        std::free(out);
        return std::nullopt;
    }
    QString value = QString::fromUtf8(out);
    std::free(out);
    // The limit counts UTF-8 bytes, not characters: 400 characters of three bytes each make 1200
    // and are refused.
    if (value.isEmpty() || value.toUtf8().size() > 1023)
        return std::nullopt;
    return value;
}

}  // namespace

namespace ChatAddress {

std::optional<QString> nodeprep(const QString &user) { return prepared(user, "Nodeprep"); }

std::optional<QString> resourceprep(const QString &resource) { return prepared(resource, "Resourceprep"); }

std::optional<QString> make(const QString &user, const QString &domain, const QString &resource)
{
    const std::optional<QString> node = nodeprep(user);
    if (!node || domain.isEmpty())
        return std::nullopt;
    QString address = *node + QLatin1Char('@') + domain;
    if (resource.isEmpty())
        return address;
    const std::optional<QString> prepped = resourceprep(resource);
    if (!prepped)
        return std::nullopt;
    return address + QLatin1Char('/') + *prepped;
}

QString bare(const QString &address)
{
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    return slash < 0 ? address : address.left(slash);
}

QString userPart(const QString &address)
{
    const QString bareAddress = bare(address);
    const qsizetype at = bareAddress.indexOf(QLatin1Char('@'));
    return at < 0 ? QString() : bareAddress.left(at);
}

QString domainPart(const QString &address)
{
    const QString bareAddress = bare(address);
    // Without an "@" indexOf() gives -1, so mid() starts at 0 and returns the whole bare address:
    // "host/x" gives "host".
    return bareAddress.mid(bareAddress.indexOf(QLatin1Char('@')) + 1);
}

}  // namespace ChatAddress
