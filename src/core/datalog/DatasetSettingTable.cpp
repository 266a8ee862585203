/*
 * Builds the dataset setting descriptors once and serves them by title number, together with a
 * fixed row table that binds each dataset setting row to a descriptor. TheInfos constructs every
 * descriptor on first use, and SettingInfoByTitle looks them up. The rows of DatasetSettingTable
 * keep pointers into the same map; these stay valid because std::map nodes do not move and the
 * static lives until the program ends. The unit helpers read the keyword list of the unit
 * descriptor.
 */
#include "datalog/DatasetSettingTable.h"

#include "app/Strings.h"
#include "app/Units.h"

#include <cstdlib>
#include <map>

namespace zep {

// Maps a firmware version to a record version: 1.4.x gives 1, 1.5.0 to 1.5.6 give 2, 1.5.7 and
// later 1.5 releases give 3, and anything else, 2.0 included, gives 0.
int DatasetVersion(int major, int minor, int patch) {
  if (major != 1) return 0;
  if (minor == 4) return 1;
  if (minor == 5) return patch <= 6 ? 2 : 3;
  return 0;
}

namespace {

// Choice values are positions in this list of 14 units, so reordering it changes which unit a
// stored index means; "dBm" is index 0.
constexpr const char* kUnitList = "dBm,dBV,dBmV,dBuV,dBV/m,dBmV/m,dBuV/m,dBA/m,V/m,A/m,W/m^2,W/cm^2,%,A";

struct Infos {
  std::map<int, SettingInfo> byTitle;
  // The sub-dataset number descriptor is kept outside the title map; its range of 1 to 32767 fits
  // the 16-bit integer storage.
  SettingInfo sub = SettingInfo::Integer(title::kSub, 1, 32767);

  // emplace keeps the first descriptor when the same title is added twice.
  void Add(SettingInfo info) { byTitle.emplace(info.titleId, std::move(info)); }

  // A third Choice argument names the string of shown texts, and a fourth fixes the unit filled
  // into the caption.
  Infos() {
    using S = SettingInfo;
    Add(S::Choice(340, "SPEC,TAB,LIST,VAL,UTAB"));
    Add(S::Choice(341, "MAN,C_FIRST,C_ALL,AUTO_N,AUTO_S,AUTO_A"));
    Add(S(342, SettingKind::Date));
    Add(S(343, SettingKind::Time));
    Add(S::Frequency(344));
    Add(S::Frequency(345));
    Add(S::Frequency(312));
    Add(S::Real(377, 1, UnitSource::Fixed, "Hz"));
    // Record unit: the caption's %s and the exported unit come from the record rather than from a
    // fixed text.
    Add(S::Real(375, 2, UnitSource::Record));
    Add(S::Choice(379, kUnitList, 501));
    Add(S::Choice(378, "ACT,AVG,MAX,MAX_AVG,SAVG", 321));
    Add(S::Choice(384, "RMS,PEAK", 754));
    Add(S::Choice(769, "NUMBER,TIME", 773));
    std::string minutes;
    // Builds "60,120,...,1800", which is thirty keywords, one per whole minute up to 30 minutes.
    for (int s = 60; s <= 1800; s += 60) {
      if (!minutes.empty()) minutes += ',';
      minutes += std::to_string(s);
    }
    Add(S::Choice(770, minutes, 798, "s"));
    Add(S::Choice(376, "4,8,16,32,64"));
    Add(S::Choice(385, "0.96,1.2,2.4,3.6,6,12,18,30,60,120,180,300,360,600,900,1200,1800", 752, "s"));
    Add(S::Choice(386, "AV,OK"));
    Add(S::Choice(387, "OV,OK,MAX_OV"));
    Add(S::Choice(771, "0,3,6,10,15,20", 799, "dB"));
    Add(S::Choice(785, "ON,OFF", 338));
    Add(S::Real(388, 2, UnitSource::Record));
    Add(S::Real(346, 2, UnitSource::Record));
    Add(S::Choice(347, "20,40,60,80,100", 603, "dB"));
    Add(S::Choice(389, "60,120,180,300,360,600,1200,1800,3000,3600", 812, "s"));
    Add(S::Choice(448, "DETAIL,CONDENSED", 449));
    Add(S::Choice(391, "NUM,GRAPH,BOTH"));
    Add(S::Choice(392, "TABLE_NORMAL,TABLE_RATIO,BARS,NUM,GRAPH,BOTH"));
    Add(S::Choice(393, "FAST,SENSITIVE", 505));
    Add(S::Choice(394, "CODE,VALUE,MAX_VALUE,CELL"));
    Add(S::Real(395, 0, UnitSource::None));
    Add(S::Choice(396, "ON,OFF"));
    Add(S::Choice(397, "VALUE,MAX_VALUE", 823));
    Add(S::Choice(398, "X,Y,Z,RSS,SINGLE"));
    Add(S::Text(399, 10));
    Add(S::Text(400, 15));
    Add(S::Text(401, 15));
    Add(S::Text(348, 40));
    Add(S::Text(402, 15));
    Add(S(403, SettingKind::Date));
    Add(S::Text(404, 20));
    Add(S::Text(405, 10));
    Add(S::Text(406, 15));
    Add(S(407, SettingKind::Date));
    Add(S::Text(408, 10));
    Add(S::Text(409, 15));
    Add(S(410, SettingKind::Date));
  }
};

const Infos& TheInfos() {
  // The static is constructed on the first call; C++ guarantees that this initialisation runs
  // once, even with concurrent callers.
  static const Infos infos;
  return infos;
}

}  // namespace

const SettingInfo& SubCountInfo() { return TheInfos().sub; }

const SettingInfo& SettingInfoByTitle(int titleId) {
  const auto& m = TheInfos().byTitle;
  auto it = m.find(titleId);
  if (it == m.end()) std::abort();  // a programming error: every caller names a table title
  return it->second;
}

const std::array<DatasetSettingRow, kDatasetSettingRows>& DatasetSettingTable() {
  using namespace dstype;
  // The rows are built once. Each row's descriptor pointer comes from SettingInfoByTitle, so a
  // title missing from Infos aborts at the first call here.
  static const std::array<DatasetSettingRow, kDatasetSettingRows> rows = [] {
    // The defaults are first = 1, end = 0 and no default text. Rows 8, 13, 14, 17 to 20, 25 and 37
    // override them. Rows that share a title (377, 389, 400) share one descriptor but differ in
    // mask and in these fields.
    auto R = [](int title, int mask, int first = 1, int end = 0, const char* def = nullptr) {
      return DatasetSettingRow{&SettingInfoByTitle(title), mask, first, end, def};
    };
    return std::array<DatasetSettingRow, kDatasetSettingRows>{{
        R(340, kAll),                                   // 0 Dataset Type
        R(341, kAll),                                   // 1 Store Mode
        R(342, kAll),                                   // 2 Date
        R(343, kAll),                                   // 3 Time
        R(344, kSpec | kTab),                           // 4 Fmin
        R(345, kSpec | kTab),                           // 5 Fmax
        R(312, kList | kVal | kUtab),                   // 6 Fcent
        R(377, kSpec | kList | kVal),                   // 7 RBW
        R(377, kTab, 2, 0, "0.0"),                      // 8 RBW
        R(375, kAll),                                   // 9 Meas. Range
        R(379, kAll),                                   // 10 Unit
        R(378, kAll),                                   // 11 Result Type
        R(384, kList | kVal),                           // 12 Detector
        R(769, kSpec | kTab | kUtab, 2, 0, "NUMBER"),   // 13 Average Type
        R(770, kSpec | kTab | kUtab, 2, 0, "60"),       // 14 Average Time
        R(376, kSpec | kTab | kUtab),                   // 15 Number of Averages
        R(385, kList | kVal),                           // 16 Average Time
        R(386, kSpec | kTab | kVal | kUtab, 1, 2),      // 17 Average Flag
        R(387, kSpec | kTab | kVal | kUtab, 1, 2),      // 18 Overdrive Flag
        R(771, kTab | kList | kVal | kUtab, 2, 0, "0"),  // 19 Noise Threshold Factor
        R(785, kTab | kList | kVal | kUtab, 2, 0, "OFF"),  // 20 Noise Threshold
        R(388, kSpec | kTab | kVal | kUtab),            // 21 Threshold
        R(346, kSpec | kList | kVal | kUtab),           // 22 Y-Scale Ref
        R(347, kSpec | kList | kVal | kUtab),           // 23 Y-Scale Range
        R(389, kList | kVal),                           // 24 Observation Time
        R(389, kUtab, 2, 0, "60"),                      // 25 Observation Time
        R(448, kTab),                                   // 26 Display
        R(391, kVal),                                   // 27 Display Type
        R(392, kUtab),                                  // 28 UMTS Display
        R(393, kUtab),                                  // 29 Demod. Algorithm
        R(394, kUtab),                                  // 30 Column
        R(395, kUtab),                                  // 31 Extr. Pol Factor
        R(396, kUtab),                                  // 32 Extr. Pol
        R(397, kUtab),                                  // 33 Graph Content
        R(398, kAll),                                   // 34 Axis
        R(399, kAll),                                   // 35 Standard Name
        R(400, kTab),                                   // 36 Service Table Name
        R(400, kSpec | kList | kVal | kUtab, 2, 0, ""),  // 37 Service Table Name
        R(401, kUtab),                                  // 38 Cell Name Table
        R(348, kAll),                                   // 39 Comment
        R(402, kAll),                                   // 40 Device Serial No.
        R(403, kAll),                                   // 41 Device Calibration Date
        R(404, kAll),                                   // 42 Device Firmware Version
        R(405, kAll),                                   // 43 Cable Name
        R(406, kAll),                                   // 44 Cable Serial No.
        R(407, kAll),                                   // 45 Cable Calibration Date
        R(408, kAll),                                   // 46 Antenna Name
        R(409, kAll),                                   // 47 Antenna Serial No.
        R(410, kAll),                                   // 48 Antenna Calibration Date
    }};
  }();
  return rows;
}

// Returns the unit descriptor's keyword list by reference; the list lives as long as the program.
const std::vector<std::string>& UnitKeywords() { return SettingInfoByTitle(title::kUnit).keywords; }

std::string UnitDisplayName(std::string_view keyword) {
  // A keyword that UnitCode does not know gives a negative code and is shown as given, so an
  // unknown "dBx" stays "dBx".
  int code = UnitCode(keyword);
  return code < 0 ? std::string(keyword) : UnitDisplayName(code);
}

}  // namespace zep
