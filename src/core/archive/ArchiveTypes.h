#pragma once
// The plain values the archive hands in and out, whatever database holds it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zep {

inline constexpr int kArchiveSchemaVersion = 5;
inline constexpr std::int32_t kArchiveApplicationId = 0x5A455041;  // "ZEPA"

enum class ArchiveState {
  Closed,
  Writable,
  ReadOnlyNewer,  // written by a newer program: read, never written
  ReadOnly,       // opened for reading on request
  Foreign,        // not our database (another SQLite file, text, damaged): left untouched
  Damaged,        // ours, but a read met a damaged page: read what can be, never written
  Failed,         // could not be opened or created
};

// Whether an archive in `state` can be read (a damaged one: what can be).
inline bool IsReadable(ArchiveState state) {
  return state == ArchiveState::Writable || state == ArchiveState::ReadOnly || state == ArchiveState::ReadOnlyNewer ||
         state == ArchiveState::Damaged;
}

// Who read the datasets being kept.
struct ArchiveReadout {
  std::string serialNumber;
  std::string deviceType;
  std::string deviceId;
  std::string firmware;  // "V1.5.7"
  std::string calibrationDate;  // as the meter gave it when read out: a later recalibration changes it
  std::string origin = "device";  // "device", "import", "file"
  std::string project, site, note;  // what the engineer said about it
  // Set when copied from another archive; made with the read-out otherwise.
  std::string uid;             // the same in every archive the read-out is copied to
  std::string time;            // UTC, ISO 8601
  std::string programVersion;  // of the program that read it
  std::int64_t id = 0;   // set by the first dataset kept
  int kept = 0;          // datasets kept so far (their position in the read-out)
};


// A row of the dataset list.
struct ArchivedDataset {
  std::int64_t id = 0;
  std::string serialNumber;
  int type = 0;
  std::string storeMode;
  double dateTime = 0;  // OLE date
  std::string comment;
  int subCount = 0;
  std::int64_t valueCount = 0;
  std::int64_t readoutId = 0;  // the first read-out that kept it
};

struct ArchiveFilter {
  std::vector<std::string> words;  // each must appear in the comment or the serial number
  std::string serialNumber;        // exact
  int typeMask = 0;                // dstype codes; 0: all
  std::optional<double> since, until;  // OLE dates, until exclusive
  std::int64_t readoutId = 0;      // 0: any
  std::string project, site;       // a word of the project or site of a read-out that read it
};

// What an engineer says about a read-out; unset fields stay as they are.
struct ReadoutTags {
  std::optional<std::string> project, site, note;
};

// How a kept configuration passed between the program and the meter.
enum class ConfigDirection { Read, Sent, Backup };
// "read", "sent", "backup".
const char* ConfigDirectionKey(ConfigDirection direction);
// The direction of a key; "read" for any other text.
ConfigDirection ConfigDirectionOfKey(const std::string& key);

// A row of the configuration history.
struct KeptConfiguration {
  std::int64_t id = 0;
  std::string serialNumber;
  std::string time;  // UTC, "2026-12-14T09:12:00Z"
  ConfigDirection direction = ConfigDirection::Read;
  std::array<int, 6> counts{};  // items per table
  std::int64_t size = 0;        // bytes of the .zep file
  std::string uid;              // the same in every archive it is copied to
};

// The current time as the archive writes it (UTC, ISO 8601).
std::string ArchiveUtcNowText();

}  // namespace zep
