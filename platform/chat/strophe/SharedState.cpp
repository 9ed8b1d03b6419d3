#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

// What libstrophe keeps for the whole process, made safe for sessions that
// run side by side on threads of their own. Its calls of these are linked
// to the __wrap_ functions; the __real_ ones are libstrophe's and expat's.
extern "C" {
struct SHA1_CTX;
void __real_crypto_SHA1_Update(SHA1_CTX *context, const std::uint8_t *data, std::size_t length);
void __real_crypto_SHA1_Final(SHA1_CTX *context, std::uint8_t *digest);
void __real_crypto_SHA1(const std::uint8_t *data, std::size_t length, std::uint8_t *digest);
XML_Parser __real_XML_ParserCreate_MM(const XML_Char *encoding, const XML_Memory_Handling_Suite *memory,
                                      const XML_Char *separator);
}

namespace {

// libstrophe's SHA-1 works its blocks in one static buffer: two sessions
// hashing at once (SCRAM's proofs) spoil each other's digests.
std::mutex sha1Mutex;

}  // namespace

extern "C" {

void __wrap_crypto_SHA1_Update(SHA1_CTX *context, const std::uint8_t *data, std::size_t length)
{
    std::lock_guard lock(sha1Mutex);
    __real_crypto_SHA1_Update(context, data, length);
}

void __wrap_crypto_SHA1_Final(SHA1_CTX *context, std::uint8_t *digest)
{
    std::lock_guard lock(sha1Mutex);
    __real_crypto_SHA1_Final(context, digest);
}

void __wrap_crypto_SHA1(const std::uint8_t *data, std::size_t length, std::uint8_t *digest)
{
    std::lock_guard lock(sha1Mutex);
    __real_crypto_SHA1(data, length, digest);
}

// libstrophe's parsers allocate through the context of the first that was
// made, kept in one static, unguarded, after that context may have gone;
// each parser allocates through expat's own malloc instead, as libstrophe's
// default memory does.
XML_Parser __wrap_XML_ParserCreate_MM(const XML_Char *encoding, const XML_Memory_Handling_Suite *,
                                      const XML_Char *separator)
{
    return __real_XML_ParserCreate_MM(encoding, nullptr, separator);
}

}
