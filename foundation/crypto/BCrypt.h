// The bcrypt password hash (Blowfish's expensive key schedule), with "$2a$" salts: a two-digit
// cost exponent and 16 salt bytes in bcrypt's own base64. Any thread; no shared state.
//
//   std::string stored = BCrypt::HashPassword(password, BCrypt::GenerateSalt(12));
//   bool ok = BCrypt::CheckPassword(attempt, stored);
//
// Passwords are hashed as their UTF-8 bytes plus a terminating zero; only the first 72 bytes
// count, as in every bcrypt.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Kernix::Tools::Encryption {

class BCrypt {
public:
    static constexpr int32_t DefaultLogRounds = 10;
    static constexpr int32_t MinLogRounds = 4;
    static constexpr int32_t MaxLogRounds = 30;

    // "$2a$NN$" + 22 salt characters + 31 hash characters. `salt` is a salt from GenerateSalt or a
    // whole hash (its salt part is used). Raises ArgumentException for a salt of another form or
    // a cost outside 4 to 30.
    static std::string HashPassword(std::string_view password, std::string_view salt);
    // A fresh salt from the secure random source: "$2a$" + logRounds in two digits + "$" + 22
    // characters. Raises ArgumentOutOfRangeException for logRounds outside 4 to 30.
    static std::string GenerateSalt(int32_t logRounds);
    static std::string GenerateSalt() { return GenerateSalt(DefaultLogRounds); }
    // Whether hashing `plaintext` with the salt of `hashed` gives `hashed` (compared in constant
    // time). Raises ArgumentException when `hashed` is not a bcrypt hash of the form above.
    static bool CheckPassword(std::string_view plaintext, std::string_view hashed);
};

}  // namespace Kernix::Tools::Encryption
