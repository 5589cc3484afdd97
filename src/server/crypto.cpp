// Tokens, hashes and the constant-time comparison through OpenSSL.
#include "server/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace zintaro::server {

std::string randomBytes(std::size_t count) {
    std::string out(count, '\0');
    // RAND_bytes gives 1 on success; anything else throws, so the zero-filled string is never
    // handed out as random. The count must fit an int.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no random bytes from the system");
    }
    return out;
}

std::string randomToken() { return toHex(randomBytes(32)); }

std::string sha256(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The buffer has room for OpenSSL's largest digest; length comes back as 32, and that many raw
    // bytes are returned.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would give a negative index without this cast.
        // 0xAB gives 10 and 11, so "ab".
        const auto b = static_cast<unsigned char>(c);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

bool sameBytes(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes one length for both, so unequal sizes must leave first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zintaro::server
