// Dataset read-out from the simulator: headers, records of all five types in all three layout
// generations, checked against the record layout field by field.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

// Setting fields a record carries, by type and generation (counted by hand from the layout table).
const std::map<std::string, std::pair<std::size_t, std::size_t>> kSettingFields = {
    {"SPEC", {28, 29}}, {"TAB", {27, 30}}, {"LIST", {26, 29}}, {"VAL", {30, 31}}, {"UTAB", {33, 37}}};

// Succeeds only if the whole text is a base-10 integer; an empty string, a leading '+' or space,
// or trailing characters all fail.
bool Integer(const std::string& text, long& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Same whole-string rule for a floating-point number.
bool Real(const std::string& text, double& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Result of CheckRecord: why explains a failure, settings holds the leading setting fields
// starting with the type, historyValues the second column of each history row, and total is filled
// only for UTAB.
struct Checked {
  bool ok = false;
  std::string why;
  std::vector<std::string> settings;
  std::vector<double> historyValues;
  double total = 0;
};

// Walks one record the way a reader of the layout must; fails on any count that does not fit.
Checked CheckRecord(const std::string& record, int generation) {
  Checked r;
  auto f = Fields(record);
  // From generation 2 on, three fields come before the type field.
  std::size_t at = generation >= 2 ? 3 : 0;
  if (f.size() <= at) return {false, "too short"};
  std::string type = f[at];
  auto it = kSettingFields.find(type);
  if (it == kSettingFields.end()) return {false, "type " + type};
  // Example: a TAB record has 27 setting fields in generation 1 and 30 later; the count includes
  // the type field itself.
  std::size_t settings = generation == 1 ? it->second.first : it->second.second;
  if (f.size() < at + settings) return {false, "settings"};
  r.settings.assign(f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + settings));
  at += settings;
  auto left = [&] { return f.size() - at; };
  auto take = [&](std::string& out) {
    if (at >= f.size()) return false;
    out = f[at++];
    return true;
  };
  // A count must be a non-negative integer; a field that is missing or not a number fails.
  auto count = [&](long& n) {
    std::string t;
    return take(t) && Integer(t, n) && n >= 0;
  };
  auto skip = [&](std::size_t n) {
    if (left() < n) return false;
    at += n;
    return true;
  };
  bool g1 = generation == 1;
  long n = 0, m = 0;
  std::string t;
  // Each type skips its fixed fields, reads a row count and requires exactly that many rows after
  // it. Example: TAB in generation 2 with n = 3 needs exactly 15 fields left, at 5 per row.
  if (type == "SPEC") {
    if (!skip(g1 ? 1 : 4) || !count(n) || left() != static_cast<std::size_t>(n)) return {false, "spec values"};
  } else if (type == "TAB") {
    if (!skip(g1 ? 2 : 7) || !count(n) || left() != static_cast<std::size_t>(n) * (g1 ? 4 : 5))
      return {false, "tab rows"};
  } else if (type == "LIST") {
    if (!skip(1) || !count(n) || left() != static_cast<std::size_t>(n) * (g1 ? 3 : 4)) return {false, "list"};
  } else if (type == "VAL") {
    // VAL ends with m history rows of 5 fields; the value is the second field of each row.
    if (!skip(g1 ? 1 : 5) || !count(m) || left() != static_cast<std::size_t>(m) * 5) return {false, "val history"};
    for (long i = 0; i < m; ++i) {
      double v = 0;
      if (!Real(f[at + static_cast<std::size_t>(i) * 5 + 1], v)) return {false, "history value"};
      r.historyValues.push_back(v);
    }
  } else {
    // The result is not checked; if the record is that short, the take below fails.
    if (!g1) skip(2);
    if (!take(t) || !Real(t, r.total)) return {false, "utab total"};
    // UTAB rows of 5 fields are skipped unchecked; left() may exceed them because the history
    // follows.
    if (!skip(g1 ? 3 : 5) || !count(n) || left() < static_cast<std::size_t>(n) * 5) return {false, "utab rows"};
    at += static_cast<std::size_t>(n) * 5;
    // UTAB history rows have 4 fields, with the value second.
    if (!count(m) || left() != static_cast<std::size_t>(m) * 4) return {false, "utab history"};
    for (long i = 0; i < m; ++i) {
      double v = 0;
      if (!Real(f[at + static_cast<std::size_t>(i) * 4 + 1], v)) return {false, "history value"};
      r.historyValues.push_back(v);
    }
  }
  r.ok = true;
  return r;
}

struct Generation {
  const char* profile;
  int generation;
};

class SimDatasetGeneration : public ::testing::TestWithParam<Generation> {};

TEST_P(SimDatasetGeneration, EveryRecordFitsItsLayout) {
  const Generation& g = GetParam();
  SimProcess sim({"--profile", g.profile});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  long n = 0;
  // Every profile under test holds exactly 11 datasets.
  ASSERT_TRUE(Integer(c.Query("DL_NUMBER?").value_or(""), n));
  ASSERT_EQ(n, 11);
  std::map<std::string, int> types;
  for (int i = 1; i <= n; ++i) {
    std::string index = std::to_string(i);
    long subs = 1;
    std::vector<std::string> header;
    // Generation 1 has a four-field header and a separate comment query. A sub-dataset count of
    // "1" is put in front so that header indexes line up with the later generations.
    if (g.generation == 1) {
      header = Fields(c.Query("DL_DS_INFO? " + index).value_or(""));
      ASSERT_EQ(header.size(), 4u) << i;
      EXPECT_TRUE(c.Query("DL_COMMENT? " + index).has_value());
      header.insert(header.begin(), "1");
    } else {
      header = Fields(c.Query("DL_INFO? " + index).value_or(""));
      ASSERT_EQ(header.size(), 6u) << i;
      ASSERT_TRUE(Integer(header[0], subs));
      // A LIST dataset never has sub-datasets.
      if (header[1] == "LIST") { EXPECT_EQ(subs, 1); }
    }
    ++types[header[1]];
    for (long j = 1; j <= subs; ++j) {
      // Generation 1 addresses a record by index only; later ones by index and sub-dataset number.
      std::string param = g.generation == 1 ? index : index + "," + std::to_string(j);
      auto record = c.Query("DL_DATA? " + param);
      ASSERT_TRUE(record) << param;
      Checked checked = CheckRecord(*record, g.generation);
      ASSERT_TRUE(checked.ok) << param << ": " << checked.why;
      EXPECT_EQ(checked.settings[0], header[1]);
      EXPECT_EQ(checked.settings[1], header[2]);
      // Only the first sub-dataset shares the header's fields 3 and 4; later ones carry their own
      // time in setting 3.
      if (j == 1) {
        EXPECT_EQ(checked.settings[2], header[3]);
        EXPECT_EQ(checked.settings[3], header[4]);
      } else {
        EXPECT_NE(checked.settings[3], header[4]) << "sub-datasets have their own time";
      }
    }
  }
  EXPECT_EQ(types.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(AllGenerations, SimDatasetGeneration,
                         ::testing::Values(Generation{"fw-1.4", 1}, Generation{"fw-1.5.3", 2},
                                           Generation{"demo", 3}),
                         [](const auto& test) { return "generation" + std::to_string(test.param.generation); });

TEST(SimDataset, UmtsHistoryOfFirmware153IsPowerDensity) {
  // Dataset 8 is a UMTS table with extrapolation (factor 4) on.
  for (const char* profile : {"fw-1.5.3", "demo"}) {
    SimProcess sim({"--profile", profile});
    SimClient c(sim.portPath());
    ASSERT_TRUE(RemoteOn(c));
    // The demo profile uses the generation 3 layout, and fw-1.5.3 generation 2.
    Checked r = CheckRecord(c.Query("DL_DATA? 8,1").value_or(""), profile == std::string("demo") ? 3 : 2);
    ASSERT_TRUE(r.ok) << r.why;
    ASSERT_FALSE(r.historyValues.empty());
    double first = r.historyValues.front();
    // Converted back the way the reader corrects it: times the factor, then W/m^2 into V/m.
    double asField = profile == std::string("demo") ? first : std::sqrt(first * 4.0 * 376.991118);
    // The first history value must lie within ±50% of the record's total.
    EXPECT_GT(asField, 0.5 * r.total) << profile;
    EXPECT_LT(asField, 1.5 * r.total) << profile;
  }
}

TEST(SimDataset, HeaderDetails) {
  SimProcess sim({"--comment-with-comma"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  // A comma in the comment makes the header one field longer.
  EXPECT_EQ(Fields(c.Query("DL_INFO? 1").value_or("")).size(), 7u);
  // Equal type, store mode and date/time.
  auto a = Fields(c.Query("DL_INFO? 9").value_or(""));
  auto b = Fields(c.Query("DL_INFO? 10").value_or(""));
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  // Fields 1 to 4 match; the sub-dataset count and comment may differ.
  EXPECT_EQ(std::vector<std::string>(a.begin() + 1, a.begin() + 5), std::vector<std::string>(b.begin() + 1, b.begin() + 5));
  EXPECT_EQ(c.Query("DL_DATA? 2,4"), "");  // three sub-datasets only
  EXPECT_EQ(c.Error(), 404);
  // Three parameters are refused with 403.
  EXPECT_EQ(c.Query("DL_DATA? 1,1,1"), "");
  EXPECT_EQ(c.Error(), 403);
}

TEST(SimDataset, UnselectedUmtsRowsAndNoDatasets) {
  {
    SimProcess sim;
    SimClient c(sim.portPath());
    ASSERT_TRUE(RemoteOn(c));
    std::string partial = c.Query("DL_DATA? 7,1").value_or("");
    // Dataset 7 of the default setup contains a row flagged NO.
    EXPECT_NE(partial.find(",NO\r"), std::string::npos);
  }
  SimProcess sim({"--profile", "no-datasets"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  EXPECT_EQ(c.Query("DL_NUMBER?"), "0");
  // With no datasets, the info query gives an empty reply and error 404.
  EXPECT_EQ(c.Query("DL_INFO? 1"), "");
  EXPECT_EQ(c.Error(), 404);
}

TEST(SimDataset, LargeSpectrumIsReadCompletely) {
  SimProcess sim({"--profile", "bench-spectrum", "--spectrum-points", "200000"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  auto record = c.Query("DL_DATA? 1,1");
  ASSERT_TRUE(record);
  Checked r = CheckRecord(*record, 3);
  ASSERT_TRUE(r.ok) << r.why;
  // 200000 points take more than 800000 characters, which checks that the record is not cut off.
  EXPECT_GT(record->size(), 200000u * 4);
}

TEST(SimDataset, ManyDatasets) {
  SimProcess sim({"--dataset-count", "500"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  EXPECT_EQ(c.Query("DL_NUMBER?"), "500");
  // The last of 500 datasets must still be readable and fit the generation 3 layout.
  EXPECT_TRUE(CheckRecord(c.Query("DL_DATA? 500,1").value_or(""), 3).ok);
}

TEST(SimDataset, Diagnostics) {
  SimProcess sim;
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  auto fields = Fields(c.Query("DEV_DIAG?").value_or(""));
  ASSERT_GE(fields.size(), 20u);
  EXPECT_EQ(fields[1], "0000");
  // Field 12 of the diagnostics reply is the current baud rate.
  EXPECT_EQ(fields[12], "115200");
}

}  // namespace
