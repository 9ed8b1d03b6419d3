#include <openssl/x509_vfy.h>

#include <cstddef>

// libstrophe names the server it checks the certificate against with its
// call of this, linked to __wrap_X509_VERIFY_PARAM_set1_host; the __real_
// one is OpenSSL's.
extern "C" {
int __real_X509_VERIFY_PARAM_set1_host(X509_VERIFY_PARAM *param, const char *name, std::size_t length);

// A server named by its IP address is checked against the certificate's
// IP-address names only (no common name, no wildcard); one named by its DNS
// name against its DNS names, or its common name when it has none.
int __wrap_X509_VERIFY_PARAM_set1_host(X509_VERIFY_PARAM *param, const char *name, std::size_t length)
{
    if (name && length == 0 && X509_VERIFY_PARAM_set1_ip_asc(param, name) == 1)
        return 1;
    return __real_X509_VERIFY_PARAM_set1_host(param, name, length);
}
}
