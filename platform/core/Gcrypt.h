#pragma once
#include "platform/core/LazyLibrary.h"

#include <gcrypt.h>

// The process's libgcrypt, loaded when first used. Its first start is not
// safe from two threads at once, and the secret store's library starts it
// too unless it has been started: every user in this code base starts it
// through started() before its first call, so it is started once, here.
namespace Gcrypt {

struct Functions {
    LazyLibrary library{"gcrypt", 20};
    TAVORAN_LAZY_FUNCTION(library, gcry_check_version)
    TAVORAN_LAZY_FUNCTION(library, gcry_control)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_open)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_close)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_ctl)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_setkey)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_setiv)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_encrypt)
    TAVORAN_LAZY_FUNCTION(library, gcry_cipher_decrypt)
};

// The library, started on the first call; null when it cannot be loaded or
// is older than the one built against. Any thread: a call made while the
// first one starts the library waits for it.
Functions *started();

}  // namespace Gcrypt
