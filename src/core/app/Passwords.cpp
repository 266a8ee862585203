/*
 * Hashes and checks passwords with libsodium's Argon2id, and reads and writes them in the
 * settings. HashPassword draws a random salt, runs Digest over the UTF-16LE bytes and assembles
 * the marker string. PasswordMatches tells the two stored forms apart by the marker. For a hashed
 * value it parses with ParseHash and recomputes the digest with the stored salt and cost; for a
 * legacy value it undoes the scramble unit by unit. SodiumReady runs sodium_init once for the
 * process before any libsodium call.
 */
#include "app/Passwords.h"

#include <sodium.h>

#include <array>
#include <charconv>
#include <mutex>
#include <vector>

#include "base/Encoding.h"
#include "app/Settings.h"

namespace zep {
namespace {

constexpr std::string_view kAlgorithm = "argon2id";
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;  // 16
constexpr std::size_t kDigestBytes = 32;
constexpr char16_t kScrambleKey = 0x5A3C;
constexpr const char* kGeneralSection = "General Settings";

static_assert(kSaltBytes == 16);

bool SodiumReady() {
  // A function-local static is initialized only once, even with concurrent callers, so sodium_init
  // runs a single time and its result is remembered.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view units) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    // Low byte first: the unit u'A' (0x0041) gives the bytes 0x41, 0x00.
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

std::string Hex(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 0x0F];
  }
  return out;
}

bool FromHex(std::string_view text, std::uint8_t* out, std::size_t size) {
  // Only lowercase digits are accepted, which is what Hex writes; a value with uppercase hex
  // digits fails to parse.
  if (text.size() != size * 2) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < size; ++i) {
    int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return true;
}

bool Digest(std::u16string_view password, const std::uint8_t* salt, PasswordHashCost cost, std::uint8_t* out) {
  if (!SodiumReady()) return false;
  std::vector<std::uint8_t> bytes = Utf16LeBytes(password);
  int rc = crypto_pwhash(out, kDigestBytes, reinterpret_cast<const char*>(bytes.data()), bytes.size(), salt,
                         cost.passes, static_cast<std::size_t>(cost.memoryKiB) * 1024u, crypto_pwhash_ALG_ARGON2ID13);
  // The password bytes are wiped before the vector releases them.
  sodium_memzero(bytes.data(), bytes.size());
  return rc == 0;
}

bool ParseUint(std::string_view text, std::uint32_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be digits, so "19456x", "" and "+5" all fail.
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

struct ParsedHash {
  PasswordHashCost cost;
  std::array<std::uint8_t, kSaltBytes> salt{};
  std::array<std::uint8_t, kDigestBytes> digest{};
};

// "$zep$argon2id$m=19456,t=2$<salt>$<digest>"
bool ParseHash(std::string_view s, ParsedHash& h) {
  // Example: "$zep$argon2id$m=19456,t=2$<salt>$<digest>" is split after the marker into algorithm,
  // parameters, salt and digest. A further '$' stays in the digest part and then fails FromHex's
  // length check.
  if (s.substr(0, kPasswordHashMarker.size()) != kPasswordHashMarker) return false;
  s.remove_prefix(kPasswordHashMarker.size());
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    std::size_t d = s.find('$');
    if (d == std::string_view::npos) return false;
    parts[i] = s.substr(0, d);
    s.remove_prefix(d + 1);
  }
  parts[3] = s;
  if (parts[0] != kAlgorithm) return false;
  std::string_view params = parts[1];
  std::size_t comma = params.find(',');
  // The parameters must read exactly "m=<n>,t=<n>" in that order, so "t=2,m=19456" is refused.
  if (comma == std::string_view::npos || params.substr(0, 2) != "m=" || params.substr(comma + 1, 2) != "t=")
    return false;
  if (!ParseUint(params.substr(2, comma - 2), h.cost.memoryKiB) || !ParseUint(params.substr(comma + 3), h.cost.passes))
    return false;
  // The lower bound on passes is libsodium's own minimum, and the checks run before any hashing is
  // attempted.
  if (h.cost.memoryKiB < kPasswordHashMinMemoryKiB || h.cost.memoryKiB > kPasswordHashMaxMemoryKiB ||
      h.cost.passes < crypto_pwhash_OPSLIMIT_MIN || h.cost.passes > kPasswordHashMaxPasses)
    return false;
  return FromHex(parts[2], h.salt.data(), h.salt.size()) && FromHex(parts[3], h.digest.data(), h.digest.size());
}

}  // namespace

bool IsValidPassword(std::u16string_view password) {
  if (password.empty() || password.size() > kMaxPasswordUnits) return false;
  return password.find(u'\0') == std::u16string_view::npos;
}

std::string HashPassword(std::u16string_view password, PasswordHashCost cost) {
  if (!IsValidPassword(password) || !SodiumReady()) return {};
  // These are the same bounds ParseHash enforces, so every value written here can be read back.
  if (cost.memoryKiB < kPasswordHashMinMemoryKiB || cost.memoryKiB > kPasswordHashMaxMemoryKiB ||
      cost.passes < crypto_pwhash_OPSLIMIT_MIN || cost.passes > kPasswordHashMaxPasses)
    return {};
  std::array<std::uint8_t, kSaltBytes> salt{};
  randombytes_buf(salt.data(), salt.size());
  std::array<std::uint8_t, kDigestBytes> digest{};
  if (!Digest(password, salt.data(), cost, digest.data())) return {};
  return std::string(kPasswordHashMarker) + std::string(kAlgorithm) + "$m=" + std::to_string(cost.memoryKiB) +
         ",t=" + std::to_string(cost.passes) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(digest.data(), digest.size());
}

std::string HashPassword(std::string_view passwordUtf8, PasswordHashCost cost) {
  std::u16string units = Utf8ToUtf16(passwordUtf8);
  std::string hashed = HashPassword(units, cost);
  // The UTF-16 copy of the password is overwritten before it is released.
  std::fill(units.begin(), units.end(), u'\0');
  return hashed;
}

bool IsHashedPasswordForm(std::u16string_view stored) {
  if (stored.size() < kPasswordHashMarker.size()) return false;
  for (std::size_t i = 0; i < kPasswordHashMarker.size(); ++i)
    if (stored[i] != static_cast<char16_t>(kPasswordHashMarker[i])) return false;
  return true;
}

bool PasswordMatches(std::u16string_view typed, std::u16string_view stored) {
  if (!IsValidPassword(typed) || stored.empty()) return false;
  // A legacy value is compared by scrambling each stored unit again. This gives back the original
  // unit, because the mapping is its own inverse. The lengths must match first.
  if (!IsHashedPasswordForm(stored)) {
    // Legacy: unscramble and compare unit for unit.
    if (stored.size() != typed.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
      if (LegacyScrambleUnit(stored[i]) != typed[i]) return false;
    return true;
  }
  std::string ascii;
  ascii.reserve(stored.size());
  for (char16_t u : stored) {
    if (u > 0x7E || u < 0x20) return false;  // the hashed form is printable ASCII
    ascii += static_cast<char>(u);
  }
  ParsedHash h;
  if (!ParseHash(ascii, h)) return false;
  std::array<std::uint8_t, kDigestBytes> digest{};
  if (!Digest(typed, h.salt.data(), h.cost, digest.data())) return false;
  // sodium_memcmp takes the same time wherever the two digests differ.
  return sodium_memcmp(digest.data(), h.digest.data(), kDigestBytes) == 0;
}

bool PasswordMatches(std::string_view typedUtf8, std::string_view storedUtf8) {
  return PasswordMatches(Utf8ToUtf16(typedUtf8), Utf8ToUtf16(storedUtf8));
}

char16_t LegacyScrambleUnit(char16_t u) {
  // XOR with a key, except that 0 and '$' trade places (and so do their XOR partners), which keeps
  // the mapping its own inverse while sending only 0 to '$'.
  constexpr char16_t kZero = 0, kDollar = u'$';
  constexpr char16_t kZeroPartner = kZero ^ kScrambleKey, kDollarPartner = kDollar ^ kScrambleKey;
  switch (u) {
    case kZero: return kDollar;
    case kDollar: return kZero;
    case kZeroPartner: return kDollarPartner;
    case kDollarPartner: return kZeroPartner;
    default: return static_cast<char16_t>(u ^ kScrambleKey);
  }
}

std::u16string LegacyScramble(std::u16string_view units) {
  std::u16string out(units);
  for (char16_t& u : out) u = LegacyScrambleUnit(u);
  return out;
}

std::u16string GetStoredModePassword(int appMode) {
  return GetSettingTextUnits(kGeneralSection, "Password " + std::to_string(appMode));
}

bool StoreModePassword(int appMode, std::u16string_view password) {
  const std::string name = "Password " + std::to_string(appMode);
  // An empty password is stored as only the two zero bytes of the terminator, which
  // GetStoredModePassword reads back as empty.
  if (password.empty()) return WriteSettingTextUnits(kGeneralSection, name, u"");
  std::string hashed = HashPassword(password);
  if (hashed.empty()) return false;
  // The hash is written as UTF-8 text. Since it is ASCII, the UTF-16 units that
  // GetStoredModePassword reads back are the same characters.
  return WriteSettingText(kGeneralSection, name, hashed);
}

std::u16string GetServicePasswordHash() {
  // The value is read from the machine file as a string value; any other kind there reads as
  // empty.
  return Utf8ToUtf16(GetMachineSettingText(kGeneralSection, "ServicePasswordHash"));
}

}  // namespace zep
