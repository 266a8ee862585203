/*
 * Turns a document into the bytes of a .zep or .zel file and back, reads and writes those files,
 * and encodes items for the clipboard. Writing stores the version, each table's item count and
 * records, and an XOR checksum byte; reading empties the document, picks the current or a legacy
 * layout by the leading version, adds items through UniqueNameLoader so clashing names are
 * renamed, and checks the checksum. Files are read whole with size and type checks and saved
 * through a temporary file that replaces the old one. Errors are thrown as FileFormatError; a
 * failed read leaves the document empty.
 */
#include "config/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "app/OutputFile.h"
#include "app/Strings.h"
#include "config/LegacyConfig.h"

namespace zep {
namespace {

// The checksum: WriteConfigBytes appends the XOR of all bytes, so the XOR of the whole file is 0
// when intact (bytes 0x01, 0x02 get 0x03, and 0x01 ^ 0x02 ^ 0x03 = 0).
std::uint8_t XorOf(std::string_view bytes) {
  std::uint8_t x = 0;
  for (char c : bytes) x ^= static_cast<std::uint8_t>(c);
  return x;
}

// Reads errno at the throw, so callers restore errno after any close or unlink before calling it.
[[noreturn]] void FileFailure(const std::string& what, const std::string& path) {
  throw FileFormatError(FileFormatCause::FileError, what + " \"" + path + "\": " + std::strerror(errno));
}

void ReadCurrentLayout(BinaryStream& ar, CAbstractConfigDoc& doc) {
  const int limit = doc.GetMaxItemsPerTable();
  for (TableKind kind : kAllTableKinds) {
    // Read as signed so a huge stored count shows as negative and is refused before any item is
    // created.
    auto count = static_cast<std::int32_t>(ar.ReadDword());
    if (count < 0 || (limit >= 0 && count > limit))
      throw FileFormatError(FileFormatCause::BadIndex, "too many items in table \"" + TableCaption(kind) + "\"");
    UniqueNameLoader names(doc, kind);
    for (std::int32_t i = 0; i < count; ++i) {
      auto item = CreateConfigItem(kind);
      item->Serialize(ar);
      names.Add(std::move(item));
    }
  }
}

}  // namespace

// Starts from the names already in the table, so appended items are kept unique against them too.
UniqueNameLoader::UniqueNameLoader(CAbstractConfigDoc& doc, TableKind kind) : doc_(doc), kind_(kind) {
  for (const auto& item : doc.GetTable(kind)) names_.insert(NameOf(*item).Value());
}

CTextProperty& UniqueNameLoader::NameOf(CConfigItem& item) const {
  return kind_ == TableKind::Setups ? item.Name() : item.UniqueName();
}

void UniqueNameLoader::Add(std::unique_ptr<CConfigItem> item) {
  CTextProperty& name = NameOf(*item);
  // Only a clashing name is renamed; either way its final name is recorded for the next items.
  if (names_.count(name.Value())) {
    auto taken = [this](const std::string& n) { return names_.count(n) > 0; };
    bool userRule = kind_ == TableKind::Standards && !doc_.IsUnlocked();
    name.SetValue(UniqueItemName(name.Value(), static_cast<size_t>(name.Info().maxLength), userRule, taken));
  }
  names_.insert(name.Value());
  doc_.AppendItem(kind_, std::move(item));
}

std::string WriteConfigBytes(const CAbstractConfigDoc& doc) {
  BinaryStream ar;
  ar.WriteDword(kConfigFormatVersion);
  for (TableKind kind : kAllTableKinds) {
    const auto& table = doc.GetTable(kind);
    ar.WriteDword(static_cast<std::uint32_t>(table.size()));
    for (const auto& item : table) item->Serialize(ar);  // storing does not change the item
  }
  std::string bytes = ar.TakeBytes();
  bytes.push_back(static_cast<char>(XorOf(bytes)));
  return bytes;
}

void ReadConfigBytes(CAbstractConfigDoc& doc, std::string_view bytes) {
  doc.DeleteContents();
  // No layout starts with "{" (a count or version of 123 + 256 * n), but a JSON configuration does.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '{')
    throw FileFormatError(FileFormatCause::BadVersion, "a JSON text, not a .zep or .zel file");
  try {
    BinaryStream ar(bytes);
    std::uint32_t version = bytes.size() >= 4 ? ar.ReadDword() : 0;
    // Fewer than 4 bytes, or a version outside the known range, is read as a headerless legacy
    // file from offset 0.
    if (version < kLegacyVersionFirst || version > kVersionRangeLast) {
      version = kLegacyVersionNoCells;
      ar.Seek(0);
    }
    doc.ConfigFormatVersion = version;
    if (version > kLegacyVersionWithCells)
      ReadCurrentLayout(ar, doc);
    else
      ReadLegacyLayout(ar, doc, version == kLegacyVersionWithCells);
    // The checksum is checked for every configuration, but for a library only in the current
    // layout.
    const bool verify = doc.IsConfiguration() || version == kConfigFormatVersion;
    if (verify && XorOf(bytes) != 0) throw FileFormatError(FileFormatCause::BadChecksum, {});
    doc.ConfigFormatVersion = version;
  } catch (...) {
    // Any failure, including one from the checksum, empties the partly filled document before the
    // error goes on.
    doc.DeleteContents();
    throw;
  }
}

std::string ReadWholeFile(const std::string& path, size_t maxBytes) {
  // Without blocking: a FIFO would otherwise wait for a writer before its type could be checked.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) FileFailure("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    FileFailure("cannot read", path);
  }
  // The type is checked on the opened descriptor, so the file checked is the one read.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileFormatError(FileFormatCause::FileError, "not a regular file: \"" + path + "\"");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    throw FileFormatError(FileFormatCause::FileError, "file too large: \"" + path + "\"");
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      FileFailure("cannot read", path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // Checked again while reading, since the file can grow after fstat.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      throw FileFormatError(FileFormatCause::FileError, "file too large: \"" + path + "\"");
    }
  }
  ::close(fd);
  return bytes;
}

void LoadConfigFile(CAbstractConfigDoc& doc, const std::string& path) {
  doc.DeleteContents();
  std::string bytes = ReadWholeFile(path);
  ReadConfigBytes(doc, bytes);
  doc.SetPathName(path);
  doc.SetModifiedFlag(false);
  struct stat st {};
  // Read-only when the file cannot be stat-ed or lacks the owner's write bit.
  doc.SetReadOnly(::stat(path.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0);
  doc.UpdateAllViews(UpdateHint::DocumentOpened);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (!IsReplaceableOutput(path))
    throw FileFormatError(FileFormatCause::FileError, "cannot replace \"" + path + "\": not a regular file");
  std::string temp;
  int fd = CreateTempBeside(path, temp);
  if (fd < 0) FileFailure("cannot create a temporary file for", path);
  // Closes and deletes the temporary file, keeping errno for the message.
  auto fail = [&](const char* what) {
    int saved = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    FileFailure(what, path);
  };
  // The new file keeps the permissions of the one it replaces (or the usual ones for a new file).
  if (!SetOutputMode(fd, path)) fail("cannot set the permissions of");
  size_t done = 0;
  // write may store fewer bytes than asked, so the loop continues from `done`.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // The data reach the disk before the rename, so the replaced file is never swapped for a partly
  // written one.
  if (::fsync(fd) != 0) fail("cannot write");
  if (::close(fd) != 0) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    FileFailure("cannot write", path);
  }
  if (!ReplaceWithTemp(temp, path)) FileFailure("cannot replace", path);
  const size_t slash = path.rfind('/');
  // The folder of the path: "a.zep" gives ".", "/a.zep" gives "/", "x/y/a.zep" gives "x/y".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder makes the rename last; a failure here is ignored because the file is
  // already replaced.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void SaveConfigFile(CAbstractConfigDoc& doc, const std::string& path) {
  WriteFileAtomically(path, WriteConfigBytes(doc));
  // Reached only when writing succeeded, so a failed save leaves the document's state unchanged.
  doc.ConfigFormatVersion = kConfigFormatVersion;
  doc.SetPathName(path);
  doc.SetReadOnly(false);
  doc.SetModifiedFlag(false);
}

std::string WriteClipboardBytes(const std::vector<const CConfigItem*>& items) {
  BinaryStream ar;
  // Unlike a file: no version and no checksum byte, only the count and the records.
  ar.WriteDword(static_cast<std::uint32_t>(items.size()));
  for (const auto* item : items) const_cast<CConfigItem*>(item)->Serialize(ar);
  return ar.TakeBytes();
}

std::vector<std::unique_ptr<CConfigItem>> ReadClipboardBytes(TableKind kind, std::string_view bytes) {
  BinaryStream ar(bytes);
  std::uint32_t count = ar.ReadDword();
  std::vector<std::unique_ptr<CConfigItem>> items;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Every record is read as an item of `kind`, so the caller must pass the table the data came
    // from.
    auto item = CreateConfigItem(kind);
    item->Serialize(ar);
    items.push_back(std::move(item));
  }
  return items;
}

std::string LoadFailureMessage(const FileFormatError& error) {
  return LoadString("config.LoadFailed") + " (" + error.what() + ")";
}

std::string SaveFailureMessage(const FileFormatError& error) {
  return LoadString("config.SaveFailed") + " (" + error.what() + ")";
}

}  // namespace zep
