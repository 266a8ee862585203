/*
 * Generates synthetic measurement dataset records as comma-separated text. BuildDatasetRecord
 * makes one RecordWriter per call. For generation 2 and later, Build first writes the dataset
 * number, sub-dataset number and type code. It then writes the setting fields that kSettingRows
 * selects for the type and generation, followed by a type-specific body: spectrum points, service
 * table rows, a time list, a single value with history, or a UMTS code table. Table rows open with
 * a carriage return instead of a comma. All random values come from a Noise stream seeded from the
 * spec's seed and the dataset and sub numbers, so the same inputs give the same record.
 */
#include "DatasetRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "Units.h"
#include "app/NumberText.h"

namespace zep::sim {

namespace {

// Store interval between sub-datasets.
constexpr int kSubIntervalSeconds = 90;

// Deterministic noise, the same on every run and platform (splitmix64).
class Noise {
 public:
  // The seed is scrambled into a starting state, and each draw advances it by a fixed step. A draw
  // therefore depends only on the seed and the number of draws taken before it.
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E5F5ULL) {}
  double Uniform() {  // [0, 1)
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits of the mixed value, scaled by 2 to the minus 53, give a double in [0, 1).
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }
  double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Gauss() {  // roughly normal: sum of uniforms
    double s = 0;
    for (int i = 0; i < 4; ++i) s += Uniform();
    // The sum of four uniforms has mean 2 and variance 1/3. Centring it and multiplying by about
    // the square root of 3 gives mean 0 and variance 1, bounded to about ±3.46.
    return (s - 2.0) * 1.7320508;
  }

 private:
  std::uint64_t state_;
};

// These bits serve both as the masks in kSettingRows and as the codes DatasetTypeCode returns, so
// a type's code selects its rows directly.
enum TypeBit { kSpec = 1, kTab = 2, kList = 4, kVal = 8, kUtab = 16, kAll = 31 };

// A row applies when its mask contains the record's type bit and firstGeneration <= generation <
// endGeneration, with no upper bound when endGeneration is 0. So row 17 {.., 1, 2} appears only in
// generation 1, and row 8 {kTab, 2, 0} only in TAB records from generation 2.
struct SettingRow {
  int types;
  int firstGeneration;
  int endGeneration;  // 0: none; else the generation from which the row is gone
};

// Which setting fields a record carries, in record order (type mask, generations).
constexpr SettingRow kSettingRows[49] = {
    {kAll, 1, 0},                  // 0 Dataset Type
    {kAll, 1, 0},                  // 1 Store Mode
    {kAll, 1, 0},                  // 2 Date
    {kAll, 1, 0},                  // 3 Time
    {kSpec | kTab, 1, 0},          // 4 Fmin
    {kSpec | kTab, 1, 0},          // 5 Fmax
    {kList | kVal | kUtab, 1, 0},  // 6 Fcent
    {kSpec | kList | kVal, 1, 0},  // 7 RBW
    {kTab, 2, 0},                  // 8 RBW (safety)
    {kAll, 1, 0},                  // 9 Meas. Range
    {kAll, 1, 0},                  // 10 Unit
    {kAll, 1, 0},                  // 11 Result Type
    {kList | kVal, 1, 0},          // 12 Detector
    {kSpec | kTab | kUtab, 2, 0},  // 13 Average Type
    {kSpec | kTab | kUtab, 2, 0},  // 14 Average Time (steps of 60 s)
    {kSpec | kTab | kUtab, 1, 0},  // 15 Number of Averages
    {kList | kVal, 1, 0},          // 16 Average Time
    {kSpec | kTab | kVal | kUtab, 1, 2},  // 17 Average Flag (first generation only)
    {kSpec | kTab | kVal | kUtab, 1, 2},  // 18 Overdrive Flag (first generation only)
    {kTab | kList | kVal | kUtab, 2, 0},  // 19 Noise Threshold Factor
    {kTab | kList | kVal | kUtab, 2, 0},  // 20 Noise Threshold
    {kSpec | kTab | kVal | kUtab, 1, 0},  // 21 Threshold
    {kSpec | kList | kVal | kUtab, 1, 0}, // 22 Y-Scale Ref
    {kSpec | kList | kVal | kUtab, 1, 0}, // 23 Y-Scale Range
    {kList | kVal, 1, 0},          // 24 Observation Time
    {kUtab, 2, 0},                 // 25 Observation Time (UMTS)
    {kTab, 1, 0},                  // 26 Display
    {kVal, 1, 0},                  // 27 Display Type
    {kUtab, 1, 0},                 // 28 UMTS Display
    {kUtab, 1, 0},                 // 29 Demodulation algorithm
    {kUtab, 1, 0},                 // 30 Column
    {kUtab, 1, 0},                 // 31 Extr. Pol Factor
    {kUtab, 1, 0},                 // 32 Extr. Pol
    {kUtab, 1, 0},                 // 33 Graph Content
    {kAll, 1, 0},                  // 34 Axis
    {kAll, 1, 0},                  // 35 Standard Name
    {kTab, 1, 0},                  // 36 Service Table Name (safety)
    {kSpec | kList | kVal | kUtab, 2, 0},  // 37 Service Table Name
    {kUtab, 1, 0},                 // 38 Cell Name Table
    {kAll, 1, 0},                  // 39 Comment
    {kAll, 1, 0},                  // 40 Device Serial No.
    {kAll, 1, 0},                  // 41 Device Calibration Date
    {kAll, 1, 0},                  // 42 Device Firmware Version
    {kAll, 1, 0},                  // 43 Cable Name
    {kAll, 1, 0},                  // 44 Cable Serial No.
    {kAll, 1, 0},                  // 45 Cable Calibration Date
    {kAll, 1, 0},                  // 46 Antenna Name
    {kAll, 1, 0},                  // 47 Antenna Serial No.
    {kAll, 1, 0},                  // 48 Antenna Calibration Date
};

struct Band {
  const char* service;
  double lower, upper;
};
// Spectra draw one to three carriers from each band. Service tables use the first min(points, 10)
// bands as rows, in this order.
constexpr Band kBands[] = {
    {"FM Radio", 87.5e6, 108e6},     {"TETRA", 390e6, 395e6},         {"DVB-T", 470e6, 790e6},
    {"LTE 800 DL", 791e6, 821e6},    {"GSM 900 DL", 925e6, 960e6},    {"GSM 1800 DL", 1805e6, 1880e6},
    {"DECT", 1880e6, 1900e6},        {"UMTS DL", 2110e6, 2170e6},     {"WLAN 2.4G", 2400e6, 2483.5e6},
    {"LTE 2600 DL", 2620e6, 2690e6},
};
// UTAB rows cycle through these eight names, so row 8 repeats row 0's name.
constexpr const char* kCells[] = {"Alexanderplatz", "Mitte Nord", "Spree Ufer", "Hbf West", "Tiergarten",
                                  "Kreuzberg 2",    "Wedding",    "Moabit"};

// Num prints settings and frequencies unrounded. Measured below first rounds to the nearest 0.001,
// so 0.12345 prints as 0.123.
std::string Num(double value) { return FormatG(value); }
// Measured values carry two decimals' worth of resolution in "%g".
std::string Measured(double value) { return FormatG(std::round(value * 1000.0) / 1000.0); }

// Used only when the spec names no unit. Every type but "SPEC", including an unknown one, gets
// "V/m".
std::string DefaultUnit(const std::string& type) { return type == "SPEC" ? "dBuV/m" : "V/m"; }

// An unknown type string has code 0 and is raised to 1, so its record is laid out as a spectrum.
int TypeBitOf(const std::string& type) { return std::max(DatasetTypeCode(type), 1); }

// Separators become blanks before truncation, so "Roof, north" becomes "Roof  north"; the length
// counts bytes.
std::string Clip(std::string text, std::size_t length) {
  // A record field cannot hold the record's own separators.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  if (text.size() > length) text.resize(length);
  return text;
}

// Used when the spec gives no positive point count. An unknown type gets 12, though its body is a
// spectrum.
int TypicalPoints(const std::string& type) {
  if (type == "SPEC") return 501;
  if (type == "TAB") return 8;
  if (type == "LIST") return 120;
  if (type == "VAL") return 60;
  return 12;  // UTAB code rows
}

class RecordWriter {
 public:
  // spec_ and ctx_ are kept as references, so the writer must not outlive the spec and context
  // passed in.
  RecordWriter(const DatasetSpec& spec, const RecordContext& context)
      : spec_(spec),
        ctx_(context),
        type_(TypeBitOf(spec.type)),
        unit_(spec.unit.empty() ? DefaultUnit(spec.type) : spec.unit),
        points_(spec.points > 0 ? spec.points : TypicalPoints(spec.type)),
        noise_(spec.seed * 1000003ULL + static_cast<std::uint64_t>(context.dataset) * 7919ULL +
               static_cast<std::uint64_t>(context.sub)) {
    // Spectra reserve about eight characters per point plus room for the settings; other types
    // start with 4096 bytes.
    out_.reserve(type_ == kSpec ? static_cast<std::size_t>(points_) * 8 + 1024 : 4096);
  }

  // Build moves out_ into its result, so each writer produces one record, which is how
  // BuildDatasetRecord uses it.
  std::string Build() {
    if (ctx_.generation >= 2) {
      Field(std::to_string(ctx_.dataset));
      Field(std::to_string(ctx_.sub));
      Field(std::to_string(DatasetTypeCode(spec_.type)));
    }
    // Rows are visited in table order, so the record's field order is the order of kSettingRows.
    for (int row = 0; row < 49; ++row) {
      const SettingRow& r = kSettingRows[row];
      if (!(r.types & type_) || r.firstGeneration > ctx_.generation) continue;
      if (r.endGeneration != 0 && ctx_.generation >= r.endGeneration) continue;
      Field(Setting(row));
    }
    switch (type_) {
      case kSpec: Spectrum(); break;
      case kTab: ServiceTable(); break;
      case kList: TimeList(); break;
      case kVal: SingleValue(); break;
      default: UmtsTable(); break;
    }
    return std::move(out_);
  }

 private:
  void Field(const std::string& text) {
    // first_ suppresses the comma only before the record's first field. After a LineField, the
    // next Field puts a comma after that row's first value.
    if (!first_) out_ += ',';
    first_ = false;
    out_ += text;
  }
  // Rows of a table start on a new line, as the instrument prints them.
  void LineField(const std::string& text) {
    // No comma goes before the carriage return, so a generation-1 TAB row reads
    // "\r<value>,<service>,<lower>,<upper>".
    out_ += '\r';
    out_ += text;
  }

  bool Gen1() const { return ctx_.generation == 1; }

  // Spectra sweep 80 MHz to 2.7 GHz, while other types report 87.5 MHz to 2.69 GHz. UTAB centres
  // on 2.1426 GHz and the other types on 947.6 MHz.
  double Fmin() const { return type_ == kSpec ? 80e6 : 87.5e6; }
  double Fmax() const { return type_ == kSpec ? 2.7e9 : 2.69e9; }
  double Fcent() const { return type_ == kUtab ? 2.1426e9 : 947.6e6; }

  std::string Setting(int row) {
    std::string date, time;
    // For subs above 1, every field's date and time come from the shifted sub-dataset time.
    SubDatasetDateTime(spec_, ctx_.sub, date, time);
    const Identity& id = ctx_.identity;
    switch (row) {
      case 0: return spec_.type;
      case 1: return spec_.storeMode;
      case 2: return date;
      case 3: return time;
      case 4: return Num(Fmin());
      case 5: return Num(Fmax());
      case 6: return Num(Fcent());
      case 7: return type_ == kSpec ? "1000000" : "5000000";
      case 8: return "200000";
      case 9: return type_ == kSpec ? "-10" : "-20";
      case 10: return unit_;
      case 11: return type_ == kSpec ? "MAX" : (type_ == kVal ? "AVG" : "ACT");
      case 12: return "RMS";
      case 13: return "NUMBER";
      case 14: return "60";
      case 15: return "16";
      case 16: return "6";
      case 17: return "OK";
      case 18: return "OK";
      case 19: return "6";
      case 20: return "ON";
      case 21: return type_ == kSpec ? "40" : "0.5";
      case 22: return type_ == kSpec ? "120" : "10";
      case 23: return "80";
      case 24: return "360";
      case 25: return "60";
      case 26: return "DETAIL";
      case 27: return "BOTH";
      case 28: return "TABLE_NORMAL";
      case 29: return "SENSITIVE";
      case 30: return "VALUE";
      case 31: return "4";
      case 32: return spec_.extrapolation ? "ON" : "OFF";
      case 33: return "VALUE";
      case 34: return "RSS";
      case 35: return "ICNIRP GP";
      case 36: return "Mobile Bands";
      // The row is present for LIST, VAL and UTAB from generation 2 but stays empty for them.
      case 37: return type_ == kSpec ? "Mobile Bands" : "";
      case 38: return "Cells Berlin";
      case 39: return Clip(spec_.comment, 40);
      case 40: return Clip(id.serialNumber, 15);
      case 41: return id.calibrationDate;
      case 42: return Clip(id.firmware, 15);
      case 43: return "Cable 2m";
      case 44: return "C-1201";
      case 45: return "02.02.24";
      case 46: return "TriAx 3G";
      case 47: return "T-0456";
      case 48: return "15.01.24";
      default: return "";
    }
  }

  // The first settled points of a series are flagged "AV" and the rest "OK".
  const char* AverageFlag(int index, int settled) { return index < settled ? "AV" : "OK"; }
  const char* NoiseFlag(double value, double threshold) { return value < threshold ? "LOW" : "OK"; }

  void Spectrum() {
    int n = points_;
    // With the typical 501 points the step is (2.7e9 - 80e6) / 500 = 5.24 MHz. A single point
    // gives step 0 and sits at Fmin.
    double resolution = n > 1 ? (Fmax() - Fmin()) / (n - 1) : 0.0;
    if (!Gen1()) {
      Field("16");
      Field("OK");
      Field("OK");
    }
    Field(Num(resolution));
    Field(std::to_string(n));
    // Noise floor around 28 dBuV/m with carriers in the busy bands.
    struct Carrier {
      double f, level, width;
    };
    std::vector<Carrier> carriers;
    for (const Band& b : kBands) {
      // Uniform() * 3 lies in [0, 3), so each band gets one to three carriers, each a fortieth of
      // the band wide.
      int count = 1 + static_cast<int>(noise_.Uniform() * 3);
      for (int i = 0; i < count; ++i)
        carriers.push_back({noise_.Between(b.lower, b.upper), noise_.Between(55, 92), (b.upper - b.lower) / 40});
    }
    // Sorting by frequency lets the sweep keep a forward-only index: carriers whose reach ends
    // below the current frequency are not looked at again.
    std::sort(carriers.begin(), carriers.end(), [](const Carrier& a, const Carrier& b) { return a.f < b.f; });
    std::size_t next = 0;
    for (int i = 0; i < n; ++i) {
      double f = Fmin() + resolution * i;
      // The floor is drawn in dB and converted to linear power so that carriers can be added to
      // it. An 80 dB carrier at its centre adds 10^8 to a floor near 631, making the point about
      // 80.00.
      double power = std::pow(10.0, (28.0 + 1.5 * noise_.Gauss()) / 10.0);
      while (next < carriers.size() && carriers[next].f + 4 * carriers[next].width < f) ++next;
      // Only carriers within four widths contribute. Each adds its linear power shaped as a
      // Gaussian of the distance measured in widths.
      for (std::size_t c = next; c < carriers.size() && carriers[c].f - 4 * carriers[c].width < f; ++c) {
        double d = (f - carriers[c].f) / carriers[c].width;
        power += std::pow(10.0, carriers[c].level / 10.0) * std::exp(-0.5 * d * d);
      }
      double level = 10.0 * std::log10(power);
      // Points bypass Field because a comma is always due here: the point count has already been
      // written.
      out_ += ',';
      out_ += FormatFixed(level, 2);
    }
  }

  void ServiceTable() {
    // A TAB record has at most one row per band; the typical 8 rows use the first eight bands.
    int rows = std::min<int>(points_, static_cast<int>(std::size(kBands)));
    std::vector<double> values;
    double sum = 0;
    for (int i = 0; i < rows; ++i) {
      values.push_back(noise_.Between(0.004, 0.9));
      sum += values.back() * values.back();
    }
    double others = noise_.Between(0.01, 0.08);
    // The total is the root of the sum of squares of all rows and the remaining share: rows 0.3
    // and 0.4 with a share of 0 give 0.5.
    double total = std::sqrt(sum + others * others);
    if (Gen1()) {
      Field(Measured(total));
      Field(Measured(others));
    } else {
      Field("16");
      Field("OK");
      Field("OK");
      Field(Measured(total));
      Field("OK");
      Field(Measured(others));
      Field(NoiseFlag(others, 0.02));
    }
    Field(std::to_string(rows));
    for (int i = 0; i < rows; ++i) {
      const Band& b = kBands[i];
      LineField(Measured(values[static_cast<std::size_t>(i)]));
      if (!Gen1()) Field(NoiseFlag(values[static_cast<std::size_t>(i)], 0.01));
      Field(b.service);
      Field(Num(b.lower));
      Field(Num(b.upper));
    }
  }

  void TimeList() {
    int n = points_;
    Field("1");
    Field(std::to_string(n));
    double level = noise_.Between(0.3, 1.2);
    for (int i = 0; i < n; ++i) {
      // Each step multiplies by a factor near 1 with about 5 % spread and never falls below 0.001.
      // Values over 5.0 are flagged "OV".
      level = std::max(0.001, level * (1.0 + 0.05 * noise_.Gauss()));
      const char* average = AverageFlag(i, 6);
      const char* overdrive = level > 5.0 ? "OV" : "OK";
      LineField(Measured(level));
      // Generation 1 writes overdrive before average; later generations reverse them and add a
      // noise flag.
      if (Gen1()) {
        Field(overdrive);
        Field(average);
      } else {
        Field(average);
        Field(overdrive);
        Field(NoiseFlag(level, 0.01));
      }
    }
  }

  void SingleValue() {
    double value = noise_.Between(0.2, 2.5);
    if (Gen1()) {
      Field(Measured(value));
    } else {
      Field("0");
      Field("OK");
      Field("OK");
      Field(Measured(value));
      Field("OK");
    }
    int m = points_;
    Field(std::to_string(m));
    double level = value;
    for (int i = 0; i < m; ++i) {
      level = std::max(0.001, level * (1.0 + 0.04 * noise_.Gauss()));
      // History points are 6 s apart (0, 6, 12, ...), and only the first is flagged "AV".
      LineField(Num(6.0 * i));
      Field(Measured(level));
      Field(AverageFlag(i, 1));
      Field("OK");
      Field(NoiseFlag(level, 0.01));
    }
  }

  void UmtsTable() {
    int rows = std::min(points_, 512);
    struct CodeRow {
      int code;
      double value, max;
      bool selected;
    };
    std::vector<CodeRow> codeRows;
    double sum = 0, sumMax = 0;
    for (int i = 0; i < rows; ++i) {
      // Because 37 is odd and 512 is a power of two, the codes never repeat within 512 rows: rows
      // 0, 1 and 2 get codes 11, 48 and 85.
      CodeRow r{(i * 37 + 11) % 512, noise_.Between(0.01, 0.6), 0, true};
      r.max = r.value * noise_.Between(1.0, 1.6);
      // Every fourth code was left out of the evaluation by the user.
      r.selected = (i % 4) != 3 || spec_.storeMode == "MAN";
      // Every row enters both totals whether selected or not. In "MAN" store mode all rows stay
      // selected.
      sum += r.value * r.value;
      sumMax += r.max * r.max;
      codeRows.push_back(r);
    }
    double analog = noise_.Between(0.5, 2.0);
    // The analog maximum is fixed at 1.2 times the analog value.
    double analogMax = analog * 1.2;
    if (Gen1()) {
      Field(Measured(std::sqrt(sum)));
      Field(Measured(std::sqrt(sumMax)));
      Field(Measured(analog));
      Field(Measured(analogMax));
    } else {
      Field("OK");
      Field("OK");
      Field(Measured(std::sqrt(sum)));
      Field(Measured(std::sqrt(sumMax)));
      Field(Measured(analog));
      Field("OK");
      Field(Measured(analogMax));
      Field("OK");
    }
    Field(std::to_string(rows));
    for (std::size_t i = 0; i < codeRows.size(); ++i) {
      const CodeRow& r = codeRows[i];
      LineField(std::to_string(r.code));
      Field(Measured(r.value));
      Field(Measured(r.max));
      Field(kCells[i % std::size(kCells)]);
      Field(r.selected ? "YES" : "NO");
    }
    // History of the total over the observation time.
    int m = 20;
    // The history has 20 points 3 s apart, starting from the code total. The divisor of 4 applies
    // only when extrapolation is on, and only to the power density form.
    double extrapolation = spec_.extrapolation ? 4.0 : 1.0;
    Field(std::to_string(m));
    double level = std::sqrt(sum);
    for (int i = 0; i < m; ++i) {
      level = std::max(0.001, level * (1.0 + 0.05 * noise_.Gauss()));
      LineField(Num(3.0 * i));
      if (ctx_.utabHistoryAsPowerDensity) {
        // This firmware stores the history before extrapolation, as power density.
        Field(FormatG(ToPowerDensity(level, unit_) / extrapolation));
      } else {
        Field(Measured(level));
      }
      Field(AverageFlag(i, 1));
      Field("OK");
    }
  }

  const DatasetSpec& spec_;
  const RecordContext& ctx_;
  int type_;
  std::string unit_;
  int points_;
  Noise noise_;
  std::string out_;
  bool first_ = true;
};

}  // namespace

// Codes equal the TypeBit values; 0 marks an unknown type.
int DatasetTypeCode(const std::string& type) {
  if (type == "SPEC") return 1;
  if (type == "TAB") return 2;
  if (type == "LIST") return 4;
  if (type == "VAL") return 8;
  if (type == "UTAB") return 16;
  return 0;
}

void SubDatasetDateTime(const DatasetSpec& spec, int sub, std::string& date, std::string& time) {
  date = spec.date;
  time = spec.time;
  // Sub 1 and any time not in eight-character "hh:mm:ss" form keep the spec's time unchanged, and
  // the date never moves.
  if (sub <= 1 || spec.time.size() != 8) return;
  int h = std::atoi(spec.time.substr(0, 2).c_str());
  int m = std::atoi(spec.time.substr(3, 2).c_str());
  int s = std::atoi(spec.time.substr(6, 2).c_str());
  // Stay within the day: sub-datasets of one store run never cross midnight here.
  int seconds = std::min(h * 3600 + m * 60 + s + (sub - 1) * kSubIntervalSeconds, 86399);
  // Digits are cut from the seconds count. "10:00:00" with sub 3 gives 36000 + 180 = 36180 s and
  // prints "10:03:00". "23:59:00" with sub 3 would pass 86399, so it prints "23:59:59".
  char text[9];
  text[0] = static_cast<char>('0' + seconds / 36000);
  text[1] = static_cast<char>('0' + seconds / 3600 % 10);
  text[2] = ':';
  text[3] = static_cast<char>('0' + seconds % 3600 / 600);
  text[4] = static_cast<char>('0' + seconds % 3600 / 60 % 10);
  text[5] = ':';
  text[6] = static_cast<char>('0' + seconds % 60 / 10);
  text[7] = static_cast<char>('0' + seconds % 10);
  text[8] = 0;
  time = text;
}

// Each call builds a fresh writer, so records share no noise state.
std::string BuildDatasetRecord(const DatasetSpec& spec, const RecordContext& context) {
  return RecordWriter(spec, context).Build();
}

}  // namespace zep::sim
