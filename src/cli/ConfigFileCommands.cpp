// zep config show / convert / import: file jobs on configurations and libraries.
#include <sys/stat.h>

#include <cmath>
#include <iostream>
#include <memory>

#include "CliCommand.h"
#include "CliStrings.h"
#include "DeviceRunner.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "ConfigCommand.h"
#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "config/CableItem.h"
#include "config/ConfigFile.h"
#include "config/ConfigJson.h"
#include "config/SetupItem.h"
#include "config/ImportCheck.h"
#include "config/TableImport.h"

namespace zep::cli {
namespace {

enum class FileKind { Configuration, Library, Json, Unknown };

// Only the text after the last dot counts as the extension, and only when that dot comes after the
// last slash. So "dir.d/file" is `Unknown`, and "A.ZEP" is `Configuration` because the comparison
// is made on a lowercase copy.
FileKind KindOf(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return FileKind::Unknown;
  std::string ext = AsciiLowerCopy(path.substr(dot));
  if (ext == ".zep") return FileKind::Configuration;
  if (ext == ".zel") return FileKind::Library;
  if (ext == ".json") return FileKind::Json;
  return FileKind::Unknown;
}

// Every kind other than `Configuration`, including `Unknown`, gets a library document. A file with
// an unknown extension is therefore loaded as a library by `LoadConfigFile`.
std::unique_ptr<CAbstractConfigDoc> NewDocument(FileKind kind) {
  if (kind == FileKind::Configuration) return std::make_unique<CConfigDoc>();
  return std::make_unique<CLibraryDoc>();
}

// The specified message counts only the rows added; the command line also says what became of the
// others, so a script can tell an incomplete import.
void ReportSkippedRows(std::size_t offered, int added, int room, int maxRows) {
  // `added` must not exceed `offered`, since the difference is unsigned.
  const std::size_t skipped = offered - static_cast<std::size_t>(added);
  if (skipped == 0) return;
  std::cerr << "zep config import: " << skipped << " of " << offered << " rows were not imported: ";
  // `room` is the number of free rows before the import. Example: the item takes 50 rows and holds
  // 45, so `room` is 5; 8 rows are offered and 5 are added, so 3 are skipped and the limit is
  // named as the cause.
  if (added >= room)
    std::cerr << "the item's limit of " << maxRows << " rows was reached\n";
  else
    std::cerr << "they held an unreadable value, a value outside its limits or a repeated frequency\n";
}

// Prints the message and returns `kExitFailure`, so a caller can set its exit code and return in
// one statement.
int FileError(const std::string& message) {
  std::cerr << message << "\n";
  return kExitFailure;
}

// Loads a .zep/.zel file, or a JSON text into a document of `jsonKind`. Nothing on failure (the
// message is printed).
std::unique_ptr<CAbstractConfigDoc> Load(const std::string& path, FileKind jsonKind, int& exitCode) {
  FileKind kind = KindOf(path);
  // A JSON text does not say whether it is a configuration or a library, so the caller decides
  // through `jsonKind`.
  auto doc = NewDocument(kind == FileKind::Json ? jsonKind : kind);
  try {
    if (kind == FileKind::Json) {
      ConfigFromJson(*doc, ReadWholeFile(path, MaxConfigJsonBytes(*doc)));
      // Only the JSON path sets the document's path name here.
      doc->SetPathName(path);
    } else {
      LoadConfigFile(*doc, path);
    }
  } catch (const FileFormatError& e) {
    exitCode = FileError(EscapeControlChars(path) + ": " + LoadFailureMessage(e));
    return nullptr;
  } catch (const ConfigJsonError& e) {
    exitCode = FileError(EscapeControlChars(path) + ": " + LoadString("config.LoadFailed") + " (" +
                         EscapeControlChars(e.what()) + ")");
    return nullptr;
  }
  return doc;
}

// Gives a property's value as one line of text. A frequency uses the compact form, falling back to
// `FormatG` plus " Hz" when that form is empty. A field strength in V/m gets a scaled unit. Any
// other real number is printed with its fixed number of decimals, followed by its unit if it has
// one.
std::string ValueText(const CProperty& p) {
  switch (p.Kind()) {
    case PropertyKind::Frequency: {
      double hz = static_cast<const CFrequencyProperty&>(p).Value();
      std::string text = FormatFrequencyCompact(hz, true);
      return text.empty() ? FormatG(hz) + " Hz" : text;
    }
    case PropertyKind::Real: {
      const double value = static_cast<const CRealProperty&>(p).Value();
      if (p.Info().unit == "V/m") return FormatValueWithUnit(value, "V/m");  // limits span nV/m to GV/m
      std::string text = FormatFixed(value, p.Info().decimals);
      return p.Info().unit.empty() ? text : text + " " + std::string(p.Info().unit);
    }
    case PropertyKind::Choice: return static_cast<const CChoiceProperty&>(p).DisplayText();
    default: return p.ToText();
  }
}

void Show(CAbstractConfigDoc& doc, std::ostream& out) {
  char version[16];
  // Formats the version as 8 hex digits; 42 becomes "0x0000002A", 10 characters plus the
  // terminating nul, which fits in `version`.
  std::snprintf(version, sizeof version, "0x%08X", doc.ConfigFormatVersion);
  out << (doc.IsConfiguration() ? "Configuration" : "Library") << ", format version " << version
      << (doc.IsReadOnly() ? ", read-only" : "") << "\n";
  for (TableKind kind : kAllTableKinds) {
    const auto& table = doc.GetTable(kind);
    out << "\n" << TableCaption(kind) << " (" << table.size() << ")\n";
    for (size_t i = 0; i < table.size(); ++i) {
      CConfigItem& item = *table[i];
      // Items are numbered from 1, and every text taken from the file goes through
      // `EscapeControlChars`.
      out << "  " << (i + 1) << ". " << EscapeControlChars(item.UniqueName().Value()) << "\n";
      for (const CProperty* p : item.Properties())
        out << "     " << p->GetCaption() << ": " << EscapeControlChars(ValueText(*p)) << "\n";
      if (kind == TableKind::Setups)
        out << "     " << LoadString("config.SetupText") << ": "
            << EscapeControlChars(static_cast<CSetupItem&>(item).SetupText()) << "\n";
      for (int t = 0; t < item.RowTableCount(); ++t) {
        std::string caption = item.RowTableCaption(t);
        // A row table without a caption of its own is headed with the caption of the table it
        // belongs to.
        if (caption.empty()) caption = TableCaption(kind);
        out << "     " << caption << " (" << item.RowCount(t) << ")\n";
        for (int r = 0; r < item.RowCount(t); ++r) {
          out << "      ";
          for (const CProperty* field : item.RowFields(t, r)) out << "  " << EscapeControlChars(ValueText(*field));
          out << "\n";
        }
      }
    }
  }
}

void RegisterShow(CLI::App& app, int& exitCode) {
  auto* cmd = ConfigCommand(app)->add_subcommand("show", "Print a .zep / .zel file (or its JSON form)");
  // The option values live in shared pointers because the callback runs after `RegisterShow` has
  // returned; CLI11 writes into `*file` and `*json`, which live as long as the callback that holds
  // them.
  auto file = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  cmd->add_option("FILE", *file, "configuration (.zep) or library (.zel) file")->required();
  cmd->add_flag("--json", *json, "print the configuration as JSON");
  cmd->callback([file, json, &exitCode] {
    // A JSON input is read as a library here.
    auto doc = Load(*file, FileKind::Library, exitCode);
    if (!doc) return;
    if (*json)
      std::cout << ConfigToJson(*doc);
    else
      Show(*doc, std::cout);
    // The exit code becomes `kExitOk` only after the output has been written.
    exitCode = kExitOk;
  });
}

void RegisterConvert(CLI::App& app, int& exitCode) {
  auto* cmd = ConfigCommand(app)->add_subcommand("convert", ".zep/.zel <-> .json (configuration as text)");
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  auto overwrite = std::make_shared<bool>(false);
  cmd->add_option("IN", *in, "input file (.zep, .zel or .json)")->required();
  cmd->add_option("OUT", *out, "output file (.json, or .zep / .zel)")->required();
  AddOverwriteFlag(*cmd, *overwrite);
  cmd->callback([in, out, overwrite, &exitCode] {
    FileKind from = KindOf(*in), to = KindOf(*out);
    // Only .zep/.zel to .json or .json to .zep/.zel is allowed, so .zep to .zel, or .json to
    // .json, is a usage error.
    const bool toJson = (from == FileKind::Configuration || from == FileKind::Library) && to == FileKind::Json;
    const bool fromJson = from == FileKind::Json && (to == FileKind::Configuration || to == FileKind::Library);
    if (!toJson && !fromJson) {
      std::cerr << "zep config convert: convert .zep/.zel to .json or .json to .zep/.zel\n";
      exitCode = kExitUsage;
      return;
    }
    struct stat st {};
    // `lstat` finds any existing entry, including a symbolic link whose target is missing, so such
    // a link also blocks the write unless overwriting is allowed.
    if (!*overwrite && ::lstat(out->c_str(), &st) == 0) {
      exitCode = FileError(Substitute(LoadString(text::kFileExists), {EscapeControlChars(*out)}));
      return;
    }
    // Passing `to` as the JSON kind means .json to .zep builds a configuration document and .json
    // to .zel builds a library document.
    auto doc = Load(*in, to, exitCode);
    if (!doc) return;
    // The warning is given only when converting from JSON, because only then are the texts written
    // into a .zep/.zel file.
    if (fromJson) WarnUnmappableTexts(*doc, "convert");
    try {
      if (toJson)
        WriteFileAtomically(*out, ConfigToJson(*doc));
      else
        SaveConfigFile(*doc, *out);
    } catch (const FileFormatError& e) {
      exitCode = FileError(EscapeControlChars(*out) + ": " + EscapeControlChars(SaveFailureMessage(e)));
      return;
    }
    exitCode = kExitOk;
  });
}

// An empty `last` means the file's last line, and an empty `form` means no --antenna-form was
// given.
struct ImportOptions {
  std::string file, table, item, rows, sep = "system", field = "e", form;
  std::string first = "1", last;
  std::vector<std::string> columns;
};

// Accepts a table's name or its index from "0" to "4", in any letter case, and returns -1 for
// anything else. The index is cast to `TableKind` in `RunImport`, so the order of `kNames` must
// follow that enum.
int TableFromName(const std::string& name) {
  static const char* kNames[] = {"antennas", "cables", "standards", "service-tables", "cell-name-tables"};
  std::string n = AsciiLowerCopy(name);
  for (int i = 0; i < 5; ++i)
    if (n == kNames[i] || n == std::to_string(i)) return i;
  return -1;
}

int RunImport(const ImportOptions& o) {
  int kind = TableFromName(o.table);
  if (kind < 0) {
    std::cerr << "zep config import: --table must be antennas, cables, standards, service-tables or cell-name-tables\n";
    return kExitUsage;
  }
  const TableKind table = static_cast<TableKind>(kind);
  // This is computed before `--field` is checked, but an invalid value returns on the next lines
  // before `rowTable` is used.
  int rowTable = AsciiLowerCopy(o.field) == "h" ? 1 : 0;
  if (AsciiLowerCopy(o.field) != "e" && AsciiLowerCopy(o.field) != "h") {
    std::cerr << "zep config import: --field must be e or h\n";
    return kExitUsage;
  }
  ImportSeparator sep;
  std::string s = AsciiLowerCopy(o.sep);
  if (s == "system")
    sep = ImportSeparator::System;
  else if (s == "comma")
    sep = ImportSeparator::Comma;
  else if (s == "semicolon")
    sep = ImportSeparator::Semicolon;
  else if (s == "tab" || s == "tabulator")
    sep = ImportSeparator::Tab;
  else {
    std::cerr << "zep config import: --sep must be system, comma, semicolon or tab\n";
    return kExitUsage;
  }
  if (KindOf(o.file) != FileKind::Configuration && KindOf(o.file) != FileKind::Library) {
    std::cerr << "zep config import: FILE must be a .zep or .zel file\n";
    return kExitUsage;
  }

  int exitCode = kExitOk;
  auto doc = Load(o.file, FileKind::Library, exitCode);
  if (!doc) return exitCode;
  if (doc->IsReadOnly()) return FileError(o.file + ": " + LoadString("config.ReadOnlyDoc"));
  CTableItem* item = nullptr;
  // When several items share the name, the last one found is used.
  for (const auto& candidate : doc->GetTable(table))
    if (candidate->UniqueName().Value() == o.item) item = static_cast<CTableItem*>(candidate.get());
  if (!item) return FileError(o.file + ": no item \"" + o.item + "\" in the table \"" + TableCaption(table) + "\"");
  const int rowsBefore = item->RowCount(rowTable);
  // A full item is not an error: the zero-row result is printed and the exit code is `kExitOk`.
  if (rowsBefore >= item->GetMaxRows()) {
    std::cout << ImportResultMessage(0) << "\n";
    std::cerr << "zep config import: the item already holds its maximum of " << item->GetMaxRows() << " rows\n";
    return kExitOk;
  }

  // More lines than the item can take are read, so that the rows beyond its limit can be counted.
  constexpr size_t kMaxCountedLines = 100000;
  auto lines = ReadImportLines(o.rows, kMaxCountedLines);
  if (!lines) return FileError(Substitute(LoadString("config.ImportUnreadable"), {ShortFileName(o.rows, 30)}));
  if (lines->empty()) return FileError(Substitute(LoadString("config.ImportNoLines"), {ShortFileName(o.rows, 30)}));

  // -1 stands for no --antenna-form. In that case antennas use their default import columns and
  // `ImportRows`.
  int viewingType = -1;
  if (!o.form.empty()) {
    if (AsciiLowerCopy(o.form) != "factor" && AsciiLowerCopy(o.form) != "gain") {
      std::cerr << "zep config import: --antenna-form must be factor or gain\n";
      return kExitUsage;
    }
    viewingType = AsciiLowerCopy(o.form) == "gain" ? 1 : 0;
  }
  // The `dynamic_cast` gives null for items outside the antenna table, so --antenna-form has no
  // effect on them.
  auto* antenna = dynamic_cast<CAntennaItem*>(item);
  std::vector<std::string> importColumns =
      antenna && viewingType >= 0 ? antenna->GetImportColumns(viewingType) : item->GetImportColumns();

  ImportPreview preview = BuildImportPreview(*lines, SeparatorChar(sep));
  ImportSelection selection;
  selection.firstRow = o.first;
  // Without --last, the selection runs to the file's line count; a file of 120 lines gives "120".
  selection.lastRow = o.last.empty() ? std::to_string(lines->size()) : o.last;
  selection.columns = o.columns;
  // Missing column numbers are filled in with their own positions. For an item taking 3 fields,
  // --columns 4 becomes 4, 2, 3, and no --columns at all becomes 1, 2, 3.
  for (size_t i = selection.columns.size(); i < importColumns.size(); ++i) selection.columns.push_back(std::to_string(i + 1));
  if (!IsImportSelectionValid(selection, preview, importColumns.size())) {
    std::cerr << "zep config import: the rows or columns do not fit the file (" << lines->size() << " lines, "
              << preview.columnCount << " columns; the item takes";
    for (const auto& c : importColumns) std::cerr << " \"" << c << "\"";
    std::cerr << ")\n";
    return kExitUsage;
  }
  auto tokens = CollectImportTokens(selection, preview, importColumns.size());
  ImportReport report;
  int added = antenna && viewingType >= 0 ? antenna->ImportRowsAs(tokens, viewingType, &report)
                                          : item->ImportRows(tokens, rowTable, &report);
  // The same account of left-out rows as the import dialog gives.
  if (report.firstRefused >= 0)
    std::cerr << "zep config import: line " << FirstChosenLine(selection) + report.firstRefused
              << " left out: " << report.reason << "\n";
  if (report.reachedMax) std::cerr << "zep config import: " << LoadString("rows.ImportFull") << "\n";
  // The file is rewritten only when at least one row was added, and is left untouched otherwise.
  if (added > 0) {
    WarnUnmappableTexts(*doc, "import");
    try {
      SaveConfigFile(*doc, o.file);
    } catch (const FileFormatError& e) {
      return FileError(o.file + ": " + SaveFailureMessage(e));
    }
  }
  std::cout << ImportResultMessage(added) << "\n";
  // The tokens are laid out row after row, so dividing by the number of columns gives the rows
  // offered; 30 tokens for 3 fields means 10 rows.
  ReportSkippedRows(tokens.size() / importColumns.size(), added, item->GetMaxRows() - rowsBefore, item->GetMaxRows());
  // Skipped rows are reported on stderr, but the exit code is still `kExitOk`.
  return kExitOk;
}

void RegisterImport(CLI::App& app, int& exitCode) {
  auto* cmd = ConfigCommand(app)->add_subcommand("import", "Append rows from a delimited text file to an item");
  auto o = std::make_shared<ImportOptions>();
  cmd->add_option("FILE", o->file, "configuration (.zep) or library (.zel) file, changed in place")->required();
  cmd->add_option("--table", o->table, "antennas, cables, standards, service-tables or cell-name-tables")->required();
  cmd->add_option("--item", o->item, "long name of the item")->required();
  cmd->add_option("--rows", o->rows, "text file with the rows")->required();
  cmd->add_option("--sep", o->sep, "column separator: system (default), comma, semicolon or tab");
  cmd->add_option("--first", o->first, "first line to import (1-based, default 1)");
  cmd->add_option("--last", o->last, "last line to import (default: the last line)");
  // With the ',' delimiter, "--columns 1,3" fills two entries.
  cmd->add_option("--columns", o->columns, "columns of the fields, e.g. 1,2 (default 1,2[,3])")->delimiter(',');
  cmd->add_option("--field", o->field, "standards: the e (E-field, default) or h (H-field) table");
  cmd->add_option("--antenna-form", o->form, "antennas: factor or gain (default: the \"Antenna Viewing Type\" setting)");
  cmd->callback([o, &exitCode] { exitCode = RunImport(*o); });
}

}  // namespace

ZEP_CLI_COMMAND(400, RegisterShow);
ZEP_CLI_COMMAND(401, RegisterConvert);
ZEP_CLI_COMMAND(402, RegisterImport);

}  // namespace zep::cli
