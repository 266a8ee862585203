/*
 * Tests password hashing, checking and storage. HashPassword builds a "$zep$argon2id$m=…,t=…$"
 * value with a fresh salt. PasswordMatches checks typed text against either that hashed form or
 * the older scrambled form. IsValidPassword caps a password at twenty UTF-16 units and rejects
 * empty text or a zero unit. The fixture tests store one password per mode in the user settings
 * file and read the service password hash from the machine file.
 */
#include "app/Passwords.h"

#include "support/SettingsEnv.h"
#include "base/Encoding.h"
#include "app/Settings.h"

namespace zep {
namespace {

// Cheap parameters keep the tests quick; one test uses the defaults.
constexpr PasswordHashCost kCheap{64, 1};

// With the default cost, the value is the fixed prefix, a 32-character salt, a '$' and a
// 64-character digest, so the size check fails if either part changes length.
TEST(Passwords, HashedFormRoundTripsWithDefaultCost) {
  const std::string stored = HashPassword(std::string_view("Secret"));
  ASSERT_EQ(stored.rfind("$zep$argon2id$m=19456,t=2$", 0), 0u) << stored;
  EXPECT_EQ(stored.size(), std::string("$zep$argon2id$m=19456,t=2$").size() + 32 + 1 + 64);
  EXPECT_TRUE(PasswordMatches(std::string_view("Secret"), stored));
  EXPECT_NE(HashPassword(std::string_view("Secret")), stored);  // a new salt every time
}

// Each of these must fail: a change of case, a missing or extra last character, an empty text, or
// a plain 'a' where the accented character belongs.
TEST(Passwords, OnlyTheWholeExactPasswordMatches) {
  const std::string stored = HashPassword(std::string_view("Geheim\u00e4"), kCheap);
  ASSERT_EQ(stored.rfind("$zep$argon2id$m=64,t=1$", 0), 0u);
  struct Case { const char* typed; bool ok; };
  const Case cases[] = {{"Geheim\u00e4", true}, {"geheim\u00e4", false}, {"Geheim", false},
                        {"Geheim\u00e4x", false}, {"", false}, {"Geheima", false}};
  for (const auto& c : cases) EXPECT_EQ(PasswordMatches(std::string_view(c.typed), stored), c.ok) << c.typed;
}

TEST(Passwords, TwentyUnitsAtMost) {
  const std::u16string twenty(20, u'x'), twentyOne(21, u'x');
  EXPECT_TRUE(IsValidPassword(twenty));
  EXPECT_FALSE(IsValidPassword(twentyOne));
  EXPECT_FALSE(IsValidPassword(u""));
  // An embedded zero unit makes the password invalid even though its length is only three.
  EXPECT_FALSE(IsValidPassword(std::u16string(u"a\0b", 3)));
  EXPECT_TRUE(PasswordMatches(twenty, Utf8ToUtf16(HashPassword(twenty, kCheap))));
  // Hashing an overlong password gives an empty string rather than a value.
  EXPECT_EQ(HashPassword(twentyOne, kCheap), "");
  // Not even a legacy value of 21 units can be matched: no field takes a 21st character.
  EXPECT_FALSE(PasswordMatches(twentyOne, LegacyScramble(twentyOne)));
  EXPECT_TRUE(PasswordMatches(twenty, LegacyScramble(twenty)));
}

TEST(Passwords, LegacyFormIsReadByScramblingAgain) {
  // The scrambled value is not taken for the hashed form, and it differs from the plain text.
  // Matching it scrambles the typed text again and compares the result with the stored units.
  const std::u16string stored = LegacyScramble(u"Pass$word");
  EXPECT_FALSE(IsHashedPasswordForm(stored));
  EXPECT_NE(stored, u"Pass$word");
  EXPECT_TRUE(PasswordMatches(u"Pass$word", stored));
  EXPECT_FALSE(PasswordMatches(u"pass$word", stored));
  EXPECT_FALSE(PasswordMatches(u"Pass$wor", stored));
  EXPECT_FALSE(PasswordMatches(u"Pass$word", u""));
}

TEST(Passwords, ScramblingIsAnInvolutionThatNeverProducesTheMarkerFromAPasswordUnit) {
  // Checks each of the 65536 units. Scrambling twice gives the unit back, and only unit 0
  // scrambles to '$', so a scrambled real password can never look like a '$'-marked hashed value.
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const auto unit = static_cast<char16_t>(u);
    ASSERT_EQ(LegacyScrambleUnit(LegacyScrambleUnit(unit)), unit) << u;
    if (LegacyScrambleUnit(unit) == u'$') { ASSERT_EQ(u, 0u); }  // 0 is never part of a password
  }
}

TEST(Passwords, DamagedHashedValuesNeverMatch) {
  const std::string good = HashPassword(std::string_view("pw"), kCheap);
  ASSERT_TRUE(PasswordMatches(std::string_view("pw"), good));
  // digestAt is just past the last '$'. saltAt searches backwards from the '$' before the digest,
  // so it lands just past the '$' that opens the salt.
  const std::size_t digestAt = good.rfind('$') + 1, saltAt = good.rfind('$', digestAt - 2) + 1;
  // Sets one character to '0', or to '1' if it already was '0', so the value always changes.
  auto flip = [&](std::size_t at) {
    std::string s = good;
    s[at] = s[at] == '0' ? '1' : '0';
    return s;
  };
  // Each entry changes the digest, the salt or a cost, truncates or extends the value, swaps the
  // algorithm name, sets a cost to zero or far too high, or upper-cases the digest. None may match
  // the right password.
  const std::string damaged[] = {
      flip(digestAt),
      flip(good.size() - 1),
      flip(saltAt),
      good.substr(0, good.size() - 1),
      good + "0",
      good.substr(0, digestAt - 1),
      std::string("$zep$argon2i$") + good.substr(std::string("$zep$argon2id$").size()),
      [&] { std::string s = good; s.replace(s.find("m=64"), 4, "m=0"); return s; }(),
      [&] { std::string s = good; s.replace(s.find("t=1"), 3, "t=0"); return s; }(),
      [&] { std::string s = good; s.replace(s.find("m=64"), 4, "m=99999999"); return s; }(),
      [&] { std::string s = good; for (std::size_t i = digestAt; i < s.size(); ++i) s[i] = static_cast<char>(std::toupper(s[i])); return s; }(),
      "$zep$",
  };
  for (const auto& s : damaged) EXPECT_FALSE(PasswordMatches(std::string_view("pw"), s)) << s;
}

TEST(Passwords, RaisedParametersAreReadFromTheValue) {
  // PasswordMatches reads the cost from the stored text, so a value hashed at a higher cost than
  // the default still matches.
  const std::string stored = HashPassword(std::string_view("pw"), PasswordHashCost{128, 3});
  EXPECT_NE(stored.find("$m=128,t=3$"), std::string::npos);
  EXPECT_TRUE(PasswordMatches(std::string_view("pw"), stored));
}

class PasswordSettings : public test::SettingsEnv {};

// An empty text removes a mode's password, leaving a stored binary of just the two-byte UTF-16
// terminator, and the other mode's password is untouched. A password of twenty-one units is
// refused.
TEST_F(PasswordSettings, ModePasswordsAreStoredPerModeAndRemovedWithAnEmptyText) {
  EXPECT_TRUE(GetStoredModePassword(1).empty());
  ASSERT_TRUE(StoreModePassword(1, u"one"));
  ASSERT_TRUE(StoreModePassword(2, u"two"));
  EXPECT_TRUE(IsHashedPasswordForm(GetStoredModePassword(1)));
  EXPECT_TRUE(PasswordMatches(u"one", GetStoredModePassword(1)));
  EXPECT_FALSE(PasswordMatches(u"two", GetStoredModePassword(1)));
  ASSERT_TRUE(StoreModePassword(1, u""));
  EXPECT_TRUE(GetStoredModePassword(1).empty());
  EXPECT_EQ(GetSettingBinary("General Settings", "Password 1"), (std::vector<std::uint8_t>{0, 0}));
  EXPECT_TRUE(PasswordMatches(u"two", GetStoredModePassword(2)));
  EXPECT_FALSE(StoreModePassword(1, std::u16string(21, u'x')));
}

TEST_F(PasswordSettings, LegacyValueWithUnitsThatAreNoTextSurvivesTheStore) {
  // Scrambled units can be lone surrogates; they must reach the check unchanged.
  const std::u16string password = u"\u823Cpw";  // scrambles to a surrogate
  // The assertion below makes sure the first scrambled unit is a surrogate. WriteSettingTextUnits
  // stores the raw units, and GetStoredModePassword must return them exactly.
  const std::u16string stored = LegacyScramble(password);
  ASSERT_TRUE(stored[0] >= 0xD800 && stored[0] <= 0xDFFF);
  ASSERT_TRUE(WriteSettingTextUnits("General Settings", "Password 2", stored));
  EXPECT_EQ(GetStoredModePassword(2), stored);
  EXPECT_TRUE(PasswordMatches(password, GetStoredModePassword(2)));
}

// With no machine file the hash is empty, and even an empty password fails against it. The machine
// line uses the tab-separated section, name, kind and value layout.
TEST_F(PasswordSettings, ServicePasswordComesFromTheMachineFile) {
  EXPECT_TRUE(GetServicePasswordHash().empty());
  EXPECT_FALSE(PasswordMatches(u"", GetServicePasswordHash()));
  const std::string hashed = HashPassword(std::string_view("service"), kCheap);
  WriteFile(MachineSettingsPath(), "General Settings\tServicePasswordHash\tsz\t" + hashed + "\n");
  EXPECT_TRUE(PasswordMatches(u"service", GetServicePasswordHash()));
  EXPECT_FALSE(PasswordMatches(u"Service", GetServicePasswordHash()));
}

}  // namespace
}  // namespace zep
