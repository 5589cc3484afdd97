// Secrets for the service: random tokens from the system's generator, SHA-256, and a comparison that
// takes the same time whatever the bytes.
#pragma once

#include <string>
#include <string_view>

namespace zintaro::server {

// Bytes random from OpenSSL's generator (seeded by the kernel); throws when it cannot give them.
std::string randomBytes(std::size_t count);
// A token of 32 random bytes in 64 hexadecimal digits.
std::string randomToken();
// The 32 bytes of SHA-256 of the data.
std::string sha256(std::string_view data);
std::string toHex(std::string_view bytes);
// True when both are the same bytes; its time depends on their lengths alone.
bool sameBytes(std::string_view a, std::string_view b);

}  // namespace zintaro::server
