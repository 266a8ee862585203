#include "archive/ConfigHistory.h"

#include <charconv>

#include "app/Settings.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "config/ConfigFile.h"

namespace zep {
namespace {

constexpr char kSettingsSection[] = "Archive";
constexpr char kBackUpSetting[] = "Back Up Before Send";

ConfigDirection DirectionOf(const std::string& key) {
  if (key == "sent") return ConfigDirection::Sent;
  if (key == "backup") return ConfigDirection::Backup;
  return ConfigDirection::Read;
}

}  // namespace

const char* ConfigDirectionKey(ConfigDirection direction) {
  switch (direction) {
    case ConfigDirection::Sent: return "sent";
    case ConfigDirection::Backup: return "backup";
    default: return "read";
  }
}

std::int64_t MeasurementArchive::KeepConfiguration(const std::string& serialNumber, ConfigDirection direction,
                                                   const std::string& bytes, const std::array<int, 6>& counts) {
  if (!Writable()) {
    if (message_.empty()) message_ = Substitute(LoadString(text::kArchiveReadOnly), {path_});
    return 0;
  }
  // The archive's write failures speak of datasets; this one says what was not stored.
  const auto failed = [this] {
    if (db_.Corrupt())
      MarkDamaged();
    else
      message_ = Substitute(LoadString(text::kArchiveStoreFailed), {path_, db_.ErrorText()});
    return std::int64_t{0};
  };
  SqliteTransaction tx(db_);
  if (!tx.Began()) return failed();
  ArchiveReadout who;
  who.serialNumber = serialNumber;
  const std::int64_t device = DeviceIdFor(who);
  if (device == 0) return failed();
  SqliteStmt s(db_,
               "INSERT INTO configuration(device_id, time, direction, bytes, antennas, cables, standards, "
               "service_tables, cell_name_tables, setups) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
  s.Bind(1, device).Bind(2, ArchiveUtcNowText()).Bind(3, std::string_view(ConfigDirectionKey(direction)));
  s.BindBlob(4, bytes.data(), bytes.size());
  for (int i = 0; i < 6; ++i) s.Bind(5 + i, static_cast<std::int64_t>(counts[static_cast<size_t>(i)]));
  s.Step();
  if (s.Failed()) return failed();
  const std::int64_t id = db_.LastInsertId();
  if (!tx.Commit()) return failed();
  return id;
}

Result<std::vector<KeptConfiguration>> MeasurementArchive::ConfigurationHistory(const std::string& serialNumber) {
  std::vector<KeptConfiguration> out;
  if (!Readable()) return ReadFailure();
  SqliteStmt q(db_,
               "SELECT c.id, d.serial, c.time, c.direction, length(c.bytes), c.antennas, c.cables, c.standards, "
               "c.service_tables, c.cell_name_tables, c.setups FROM configuration c JOIN device d ON d.id = c.device_id "
               "WHERE ?1 = '' OR d.serial = ?1 ORDER BY c.id DESC");
  q.Bind(1, serialNumber);
  while (q.Step()) {
    KeptConfiguration k;
    k.id = q.Int(0);
    k.serialNumber = q.Text(1);
    k.time = q.Text(2);
    k.direction = DirectionOf(q.Text(3));
    k.size = q.Int(4);
    for (int i = 0; i < 6; ++i) k.counts[static_cast<size_t>(i)] = static_cast<int>(q.Int(5 + i));
    out.push_back(std::move(k));
  }
  if (q.Failed()) return ReadFailure();
  return out;
}

bool MeasurementArchive::FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) {
  if (!Readable()) return false;
  SqliteStmt q(db_,
               "SELECT c.bytes, d.serial, c.time, c.direction, c.antennas, c.cables, c.standards, c.service_tables, "
               "c.cell_name_tables, c.setups FROM configuration c JOIN device d ON d.id = c.device_id WHERE c.id = ?1");
  q.Bind(1, id);
  if (!q.Step()) return false;
  auto blob = q.Blob(0);
  bytes.assign(blob.begin(), blob.end());
  if (info) {
    info->id = id;
    info->serialNumber = q.Text(1);
    info->time = q.Text(2);
    info->direction = DirectionOf(q.Text(3));
    info->size = static_cast<std::int64_t>(bytes.size());
    for (int i = 0; i < 6; ++i) info->counts[static_cast<size_t>(i)] = static_cast<int>(q.Int(4 + i));
  }
  return true;
}

std::int64_t KeepConfigurationInHistory(const CAbstractConfigDoc& doc, const std::string& serialNumber,
                                        ConfigDirection direction, std::string& message) {
  MeasurementArchive archive;
  if (!archive.Open(ArchivePath()) || !archive.Writable()) {
    // The texts of a foreign file speak of read-outs: say only what is wrong with the file.
    message = archive.State() == ArchiveState::Foreign
                  ? Substitute(LoadString(text::kArchiveForeignFile), {archive.Path()})
                  : archive.Message();
    if (message.empty()) message = Substitute(LoadString(text::kArchiveReadOnly), {archive.Path()});
    return 0;
  }
  std::array<int, 6> counts{};
  for (TableKind kind : kAllTableKinds) counts[static_cast<size_t>(ToInt(kind))] = doc.ItemCount(kind);
  const std::int64_t id = archive.KeepConfiguration(serialNumber, direction, WriteConfigBytes(doc), counts);
  if (id == 0) message = archive.Message();
  return id;
}

bool LoadKeptConfiguration(std::int64_t id, CAbstractConfigDoc& doc, std::string& message, KeptConfiguration* info) {
  MeasurementArchive archive;
  if (!archive.Open(ArchivePath(), MeasurementArchive::Access::Read)) {
    message = archive.Message();
    return false;
  }
  std::string bytes;
  if (!archive.FetchConfiguration(id, bytes, info)) {
    message = Substitute(LoadString(text::kHistoryNoEntry), {std::to_string(id)});
    return false;
  }
  try {
    ReadConfigBytes(doc, bytes);
  } catch (const ArchiveError& e) {
    message = LoadFailureMessage(e);
    return false;
  }
  return true;
}

std::int64_t ParseHistoryReference(std::string_view text) {
  constexpr std::string_view prefix = "history:";
  if (text.substr(0, prefix.size()) != prefix) return 0;
  text.remove_prefix(prefix.size());
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return 0;
  return id;
}

bool BackUpBeforeSend() { return GetSettingInt(kSettingsSection, kBackUpSetting, 1) != 0; }
bool SetBackUpBeforeSend(bool backUp) { return WriteSettingInt(kSettingsSection, kBackUpSetting, backUp ? 1 : 0); }

std::int64_t ArchiveSendHistory::Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                                       std::string& message) {
  std::string reason;
  const std::int64_t id = KeepConfigurationInHistory(
      doc, serialNumber, entry == Entry::Backup ? ConfigDirection::Backup : ConfigDirection::Sent, reason);
  if (id == 0) message = Substitute(LoadString(text::kHistoryKeepFailed), {reason});
  return id;
}

}  // namespace zep
