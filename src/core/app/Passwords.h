#pragma once
// Stored forms of the mode and service passwords.
//
// Hashed form (written by this program):
//   "$zep$argon2id$m=<KiB>,t=<passes>$<salt, 32 hex digits>$<digest, 64 hex digits>"
// Argon2id over the password's UTF-16LE bytes. The cost parameters travel with the value, so they can
// be raised later without invalidating stored passwords.
//
// Legacy form (still read): every UTF-16 unit of the password passed through LegacyScrambleUnit, an
// involution. It maps only the unit 0 to '$', the first character of the marker, and no password
// holds the unit 0, so a legacy value never begins with the marker.
#include <cstdint>
#include <string>
#include <string_view>

namespace zep {

constexpr std::size_t kMaxPasswordUnits = 20;
constexpr std::string_view kPasswordHashMarker = "$zep$";

struct PasswordHashCost {
  std::uint32_t memoryKiB = 19456;  // 19 MiB
  std::uint32_t passes = 2;
};
// Bounds accepted when reading a stored value, so a crafted value cannot stall the program.
constexpr std::uint32_t kPasswordHashMinMemoryKiB = 8;
constexpr std::uint32_t kPasswordHashMaxMemoryKiB = 1024 * 1024;
constexpr std::uint32_t kPasswordHashMaxPasses = 64;

// Whether the units are an acceptable password: 1 to 20 units, none of them 0.
bool IsValidPassword(std::u16string_view password);

// The hashed form with a fresh random salt; empty when the password is not valid or hashing fails.
std::string HashPassword(std::u16string_view password, PasswordHashCost cost = {});
std::string HashPassword(std::string_view passwordUtf8, PasswordHashCost cost = {});

bool IsHashedPasswordForm(std::u16string_view stored);

// Whether `typed` is the password of the stored value (hashed or legacy form). A damaged hashed
// value, an empty stored value and an empty or over-long typed text never match.
bool PasswordMatches(std::u16string_view typed, std::u16string_view stored);
bool PasswordMatches(std::string_view typedUtf8, std::string_view storedUtf8);

char16_t LegacyScrambleUnit(char16_t unit);
// The legacy stored form of a password; applied to a legacy stored value it gives the password back.
std::u16string LegacyScramble(std::u16string_view units);

// ---- the settings behind the passwords ----

// Stored value of "General Settings" / "Password <mode>"; empty: no password for that mode.
std::u16string GetStoredModePassword(int appMode);
// Stores the hashed form of `password`, or the empty text when it is empty (no password any more).
bool StoreModePassword(int appMode, std::u16string_view password);
// The machine-wide ServicePasswordHash; empty: the service unlock cannot succeed.
std::u16string GetServicePasswordHash();

}  // namespace zep
