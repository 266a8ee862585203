/*
 * Reads configuration files in the older object-archive layout into the current item classes and,
 * for tests, writes that layout. ReadLegacyLayout walks a fixed list of blocks. For each block,
 * ObjectReader reads a counted list of tagged objects, checks each object's class against the
 * block and passes the stream to the block's reader. UniqueNameLoader then appends the resulting
 * item to the document. Every element starts with a caption that is read and dropped, and each
 * refused value throws FileFormatError through Bad, so loading stops at the first bad element. The
 * reader's running class/object index and Writer's nextIndex must advance the same way, or written
 * files would not read back.
 */
#include "config/LegacyConfig.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/Encoding.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigNumbers.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

constexpr std::uint16_t kNullTag = 0;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kLegacySchema = 1;
constexpr size_t kListRecordBytes = 44;
constexpr std::uint32_t kDateValid = 0;

// Every read failure leaves through this throw, so the reader functions below never need to return
// an error state.
[[noreturn]] void Bad(FileFormatCause cause, const std::string& what) { throw FileFormatError(cause, what); }

void Store(CProperty& p, const std::string& text) {
  if (!p.SetFromText(text)) Bad(FileFormatCause::BadIndex, "value of \"" + p.GetCaption() + "\" refused");
}

// Element readers: each element starts with its caption.
std::string ReadStringElement(BinaryStream& ar) {
  // The caption is read only to move past it, and its text is never compared.
  ar.ReadAnyString();
  bool wide = false;
  std::string value = ar.ReadAnyString(&wide);
  ar.ReadDword();
  // Only narrow strings are converted from Windows-1252 to UTF-8; the result is trimmed of
  // surrounding blanks.
  if (!wide) value = Win1252ToUtf8(value);
  return Trim(value);
}

struct DateValue {
  bool valid = false;
  DateTimeParts parts;
};

DateValue ReadDateElement(BinaryStream& ar) {
  ar.ReadAnyString();
  std::uint32_t status = ar.ReadDword();
  double days = ar.ReadDouble();
  DateValue v;
  // A date is taken only when the status word equals kDateValid and the day count is finite and
  // converts to calendar parts; otherwise valid stays false.
  if (status == kDateValid && std::isfinite(days)) {
    if (auto parts = OleDate(days).Parts()) {
      v.valid = true;
      v.parts = *parts;
    }
  }
  return v;
}

std::uint32_t ReadEnumElement(BinaryStream& ar) {
  ar.ReadAnyString();
  return ar.ReadDword();
}

// Also false for NaN, because any comparison with NaN fails, and false for infinity.
bool FitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

double ReadDoubleElement(BinaryStream& ar) {
  ar.ReadAnyString();
  double v = ar.ReadDouble();
  // Stored as a float later: a value it cannot hold (or no number at all) is refused.
  if (!FitsFloat(v)) Bad(FileFormatCause::BadIndex, "a value is not a number");
  // The two doubles and the string after the value are read only to keep the stream position.
  ar.ReadDouble();
  ar.ReadDouble();
  ar.ReadAnyString();
  return v;
}

struct ListRecord {
  double d[3] = {0, 0, 0};
  std::string raw;  // all 44 bytes
};

// The used records of a list element; more used records than `maxRows` is refused.
// `numbers`: how many of a record's leading doubles are values; each must be a finite number.
// `floatFrom`: values from this index on are kept as floats, so they must also fit one (a larger
// value would be saved as infinity, which no later load takes).
std::vector<ListRecord> ReadListElement(BinaryStream& ar, int maxRows, int numbers, int floatFrom) {
  ar.ReadAnyString();
  std::uint32_t count = ar.ReadDword();
  ar.ReadDword();
  std::uint32_t used = ar.ReadDword();
  ar.ReadDword();
  // The checks run before any record is read: used may not exceed count or maxRows, and count may
  // not exceed the number of whole 44-byte records left in the stream. A huge count therefore
  // fails at once instead of reading past the end.
  if (used > count) Bad(FileFormatCause::BadIndex, "list uses more records than it holds");
  if (used > static_cast<std::uint32_t>(maxRows)) Bad(FileFormatCause::BadIndex, "too many rows in a list");
  if (count > ar.Remaining() / kListRecordBytes) Bad(FileFormatCause::EndOfFile, {});
  std::vector<ListRecord> records;
  records.reserve(used);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string raw = ar.ReadBytes(kListRecordBytes);
    // Records past `used` are still consumed so that the next element starts at the right offset,
    // but they are dropped.
    if (i >= used) continue;
    ListRecord r;
    // Copies the first 24 bytes as three doubles; only the first `numbers` of them are checked and
    // used.
    std::memcpy(r.d, raw.data(), sizeof r.d);
    for (int k = 0; k < numbers; ++k)
      if (!std::isfinite(r.d[k]) || (k >= floatFrom && !FitsFloat(r.d[k])))
        Bad(FileFormatCause::BadIndex, "a value is not a number");
    r.raw = std::move(raw);
    records.push_back(std::move(r));
  }
  return records;
}

// A zero-terminated ANSI name in the record bytes from `offset`.
std::string RecordName(const ListRecord& r, size_t offset) {
  // The name ends at the first zero byte, or at the record's end when it has none.
  std::string bytes = r.raw.substr(offset);
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return Win1252ToUtf8(bytes);
}

void StoreDate(CDateProperty& p, const DateValue& v) {
  if (!v.valid) return;  // an unset date keeps the item's default
  // Years are kept as an offset from 2000, and Set accepts offsets 0 to 99 only, so a stored 1999
  // or 2100 is refused.
  if (!p.Set(v.parts.day, v.parts.month, v.parts.year - 2000))
    Bad(FileFormatCause::BadIndex, "value of \"" + p.GetCaption() + "\" refused");
}

// Every table item except setups begins with its name and long name, in this order.
void ReadBase(BinaryStream& ar, CTableItem& item) {
  Store(item.Name(), ReadStringElement(ar));
  Store(item.LongName(), ReadStringElement(ar));
}

void ReadReceiver(BinaryStream& ar, CCableItem& item) {
  ReadBase(ar, item);
  Store(item.Manufacturer(), ReadStringElement(ar));
  Store(item.DeviceName(), ReadStringElement(ar));
  Store(item.TypeNo(), ReadStringElement(ar));
  Store(item.SerialNo(), ReadStringElement(ar));
  StoreDate(item.CalibrationDate(), ReadDateElement(ar));
  // These two elements are read and thrown away so that the list element after them is found.
  ReadStringElement(ar);  // two elements no longer used
  ReadStringElement(ar);
  // Each record holds a frequency and a value; floatFrom 1 means the value, but not the frequency,
  // must also fit a float.
  auto records = ReadListElement(ar, item.GetMaxRows(), 2, 1);
  std::vector<std::pair<double, double>> points;
  for (const auto& r : records) points.emplace_back(r.d[0], r.d[1]);
  // Fmin and Fmax are set from the first and last point only when there are at least two points;
  // with fewer, the item keeps its defaults.
  if (records.size() >= 2) {
    Store(item.Fmin(), LegacyFrequencyText(records.front().d[0]));
    Store(item.Fmax(), LegacyFrequencyText(records.back().d[0]));
  }
  item.SetPoints(std::move(points));
}

std::unique_ptr<CConfigItem> ReadSensor(BinaryStream& ar) {
  auto item = std::make_unique<CAntennaItem>();
  ReadReceiver(ar, *item);
  // The top bit is cleared so that the int cast cannot turn negative; SetIndex then refuses any
  // index past the keyword list.
  if (!item->AntennaProperty().SetIndex(static_cast<int>(ReadEnumElement(ar) & 0x7FFFFFFF)))
    Bad(FileFormatCause::BadIndex, "antenna property refused");
  item->Mnol().SetValue(ReadDoubleElement(ar));
  if (!item->Channels().SetIndex(static_cast<int>(ReadEnumElement(ar) & 0x7FFFFFFF)))
    Bad(FileFormatCause::BadIndex, "channels refused");
  return item;
}

std::unique_ptr<CConfigItem> ReadCable(BinaryStream& ar) {
  auto item = std::make_unique<CCableItem>();
  ReadReceiver(ar, *item);
  return item;
}

std::unique_ptr<CConfigItem> ReadStandard(BinaryStream& ar) {
  auto item = std::make_unique<CStandardItem>();
  ReadBase(ar, *item);
  // A standard holds two limit tables, read one after the other with the same record shape of
  // three values.
  for (int t = 0; t < 2; ++t) {
    std::vector<CLimitRow> rows;
    for (const auto& r : ReadListElement(ar, item->GetMaxRows(), 3, 1)) rows.emplace_back(r.d[0], r.d[1], r.d[2]);
    item->SetRows(t, std::move(rows));
  }
  return item;
}

std::unique_ptr<CConfigItem> ReadServiceTable(BinaryStream& ar) {
  auto item = std::make_unique<CServiceTableItem>();
  ReadBase(ar, *item);
  std::vector<CServiceRow> rows;
  // Service records hold two doubles, both checked as floats, and a name starting at byte 16,
  // straight after them.
  for (const auto& r : ReadListElement(ar, item->GetMaxRows(), 2, 2)) {
    rows.emplace_back(r.d[0], r.d[1]);
    Store(rows.back().name, RecordName(r, 16));
  }
  item->SetRows(std::move(rows));
  return item;
}

std::unique_ptr<CConfigItem> ReadCellName(BinaryStream& ar) {
  auto item = std::make_unique<CCellNameTableItem>();
  ReadBase(ar, *item);
  std::vector<CCellRow> rows;
  for (const auto& r : ReadListElement(ar, item->GetMaxRows(), 1, 1)) {
    // The code is truncated toward zero and must lie within -32768 to 65535 (the union of the
    // int16 and uint16 ranges) before it is stored as an int.
    double code = std::trunc(r.d[0]);
    if (!(code >= std::numeric_limits<std::int16_t>::min() && code <= std::numeric_limits<std::uint16_t>::max()))
      Bad(FileFormatCause::BadIndex, "scrambling code refused");
    rows.emplace_back(static_cast<int>(code));
    Store(rows.back().name, RecordName(r, 8));
  }
  item->SetRows(std::move(rows));
  return item;
}

std::unique_ptr<CConfigItem> ReadSetup(BinaryStream& ar) {
  auto item = std::make_unique<CSetupItem>();
  Store(item->Name(), ReadStringElement(ar));
  StoreDate(item->Date(), ReadDateElement(ar));
  DateValue time = ReadDateElement(ar);
  // Only the clock part of this date element is used; an invalid element leaves the item's default
  // time.
  if (time.valid) item->Time().Set(time.parts.hour, time.parts.minute, time.parts.second);
  item->SetSetupText(ReadStringElement(ar));
  return item;
}

// One object list of the file: the table it fills, the class name its objects must carry, and the
// function that reads one object.
struct LegacyBlock {
  TableKind kind;
  const char* className;
  std::unique_ptr<CConfigItem> (*read)(BinaryStream&);
};

class ObjectReader {
 public:
  ObjectReader(BinaryStream& ar, CAbstractConfigDoc& doc) : ar_(ar), doc_(doc) {}

  void ReadList(const LegacyBlock& block) {
    std::uint32_t count = ar_.ReadCount();
    // A negative limit means no limit on the number of items per table.
    int limit = doc_.GetMaxItemsPerTable();
    if (limit >= 0 && count > static_cast<std::uint32_t>(limit))
      Bad(FileFormatCause::BadIndex, "too many items in table \"" + TableCaption(block.kind) + "\"");
    UniqueNameLoader names(doc_, block.kind);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string className;
      // A null tag takes a slot in the count but adds nothing.
      if (!ReadObjectTag(className)) continue;  // a null entry
      if (className != block.className) Bad(FileFormatCause::BadClass, className);
      ar_.ReadDword();  // every legacy object starts with a word that is not used
      names.Add(block.read(ar_));
    }
  }

 private:
  // Reads the tag of the next object; false for the null object. Classes and objects share one
  // running index (0 is the null object).
  bool ReadObjectTag(std::string& className) {
    // Each new class uses one index and each object uses one more. For example, the first object
    // of a new class gives that class index 1 and itself index 2, and a later object of that class
    // is tagged 0x8000|1.
    std::uint16_t tag = ar_.ReadWord();
    std::uint32_t classIndex = 0;
    if (tag == kNullTag) return false;
    if (tag == kNewClassTag) {
      std::uint16_t schema = ar_.ReadWord();
      std::uint16_t length = ar_.ReadWord();
      className = ar_.ReadBytes(length);
      if (schema != kLegacySchema) Bad(FileFormatCause::BadSchema, className);
      classIndex = nextIndex_++;
      entries_.push_back({classIndex, className});
    } else {
      if (tag == kBigObjectTag) {
        std::uint32_t big = ar_.ReadDword();
        // A big tag without the class bit would refer to an earlier object, which this layout does
        // not allow.
        if (!(big & kBigClassTag)) Bad(FileFormatCause::BadIndex, "reference to an earlier object");
        classIndex = big & ~kBigClassTag;
      } else if (tag & kClassTag) {
        classIndex = tag & ~kClassTag;
      } else {
        // A small tag without the class bit would also refer to an earlier object, which is
        // refused.
        Bad(FileFormatCause::BadIndex, "reference to an earlier object");
      }
      className = ClassAt(classIndex);
    }
    // The object's own index is counted for every tag that is not null, matching
    // Writer::ObjectTag.
    ++nextIndex_;  // the object itself
    return true;
  }

  std::string ClassAt(std::uint32_t index) const {
    // Linear search over the classes seen so far; an index that was never defined throws.
    for (const auto& e : entries_)
      if (e.first == index) return e.second;
    Bad(FileFormatCause::BadIndex, "unknown class index");
  }

  BinaryStream& ar_;
  CAbstractConfigDoc& doc_;
  std::uint32_t nextIndex_ = 1;
  std::vector<std::pair<std::uint32_t, std::string>> entries_;
};

}  // namespace

void ReadLegacyLayout(BinaryStream& ar, CAbstractConfigDoc& doc, bool withCellNames) {
  // The order of this table is the order of the lists in the file; reordering it would make every
  // later list read from the wrong position.
  static const LegacyBlock kBlocks[] = {
      {TableKind::Antennas, "CZEPSensorObject", ReadSensor},
      {TableKind::Cables, "CZEPCable", ReadCable},
      {TableKind::ServiceTables, "CZEPServiceTable", ReadServiceTable},
      {TableKind::Standards, "CZEPStandard", ReadStandard},
      {TableKind::CellNameTables, "CZEPCellName", ReadCellName},
      {TableKind::Setups, "CZEPSetup", ReadSetup},
  };
  ObjectReader reader(ar, doc);
  for (const auto& block : kBlocks) {
    // Files without cell name tables skip only that list, and the setups after it are still read.
    if (block.kind == TableKind::CellNameTables && !withCellNames) continue;
    reader.ReadList(block);
  }
}

namespace legacy {

void Writer::ObjectTag(const std::string& className) {
  // A class already written is referred to by its index with the class bit set, which keeps only
  // the low 15 bits of the index.
  for (const auto& [name, index] : classIndex) {
    if (name == className) {
      ar.WriteWord(static_cast<std::uint16_t>(kClassTag | index));
      ++nextIndex;
      return;
    }
  }
  ar.WriteWord(kNewClassTag);
  ar.WriteWord(kLegacySchema);
  ar.WriteWord(static_cast<std::uint16_t>(className.size()));
  ar.WriteBytes(className);
  // Mirrors ReadObjectTag: the class takes nextIndex and the object the one after it.
  classIndex.emplace_back(className, nextIndex++);
  ++nextIndex;
}

// The text is written unchanged, so callers must give it already in Windows-1252.
void Writer::String(const std::string& win1252) { ar.WriteNString(win1252); }

void Writer::StringElement(const std::string& caption, const std::string& value) {
  String(caption);
  String(value);
  // The trailing zero word fills the place the reader skips after the value.
  ar.WriteDword(0);
}

void Writer::DateElement(const std::string& caption, double oleDate, std::uint32_t status) {
  String(caption);
  ar.WriteDword(status);
  ar.WriteDouble(oleDate);
}

void Writer::EnumElement(const std::string& caption, std::uint32_t value) {
  String(caption);
  ar.WriteDword(value);
}

void Writer::DoubleElement(const std::string& caption, double value) {
  String(caption);
  ar.WriteDouble(value);
  // The two zero doubles and the empty string fill the places ReadDoubleElement reads and drops.
  ar.WriteDouble(0);
  ar.WriteDouble(0);
  String("");
}

void Writer::ListElement(const std::string& caption, const std::vector<Record>& records, std::uint32_t used) {
  String(caption);
  ar.WriteDword(static_cast<std::uint32_t>(records.size()));
  // The two zero words fill the places the reader skips between count and used.
  ar.WriteDword(0);
  ar.WriteDword(used);
  ar.WriteDword(0);
  for (const auto& r : records) {
    std::string bytes(kListRecordBytes, '\0');
    double d[3] = {r.a, r.b, r.c};
    // Only `doubles` values are copied, and the name follows straight after them at byte 8 ×
    // doubles.
    std::memcpy(bytes.data(), d, sizeof(double) * static_cast<size_t>(r.doubles));
    const size_t offset = 8 * static_cast<size_t>(r.doubles);
    // At most 43 − offset name bytes are copied, so the record always keeps a zero byte after the
    // name; with two doubles the name is cut at 27 bytes.
    std::memcpy(bytes.data() + offset, r.name.data(), std::min(r.name.size(), kListRecordBytes - offset - 1));
    ar.WriteBytes(bytes);
  }
}

}  // namespace legacy
}  // namespace zep
