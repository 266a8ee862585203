/*
 * Compares configurations and opens or restores kept ones from the measurement archive. Each
 * choice of the Compare dialog becomes a Side that owns any document loaded for it. When a side is
 * the meter, both sides wait in sides_ until the meter read ends, so only one such comparison can
 * wait at a time. The history dialog compares kept entries in place through a handler. On Open or
 * Restore, the chosen entry is copied into the configuration window's document, and Restore then
 * starts a send.
 */
#include "gui/config_editor/ConfigHistoryCommands.h"

#include <filesystem>

#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "archive/ConfigHistory.h"
#include "config/BinaryStream.h"
#include "config/ConfigDiff.h"
#include "config/ConfigFile.h"
#include "gui/config_editor/CompareDlg.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigHistoryDlg.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/config_editor/SendDiffDlg.h"
#include "gui/config_editor/TransferCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"

namespace zep::gui {

namespace {

// The kept configurations; when the archive cannot be read, says why (no archive yet is no fault).
std::vector<KeptConfiguration> HistoryEntries() {
  const std::string path = AppArchiveLocation();
  std::error_code ec;
  // A set path whose file does not exist gives an empty list with no message; an empty path goes
  // on to Open, whose failure is reported.
  if (!path.empty() && !std::filesystem::exists(path, ec)) return {};
  MeasurementArchive archive;
  if (!archive.Open(path, MeasurementArchive::Access::Read)) {
    ShowProgramMessage(Qs(WrapMessageText(archive.Message())), mb::kOk | mb::kIconExclamation);
    return {};
  }
  auto history = archive.ConfigurationHistory();
  if (!history) {
    ShowProgramMessage(Qs(WrapMessageText(history.error().message)), mb::kOk | mb::kIconExclamation);
    return {};
  }
  return std::move(*history);
}

// The caption a kept entry gets in a comparison: its archive id put into the localized pattern.
QString KeptName(std::int64_t id) { return Qs(Substitute(LoadString("cfged.CompareKept"), {std::to_string(id)})); }

}  // namespace

ConfigHistoryCommands::ConfigHistoryCommands(CConfigView& view, CMainFrame& frame, TransferCommands& transfers)
    : view_(view), frame_(frame), transfers_(transfers) {}

ConfigHistoryCommands::~ConfigHistoryCommands() = default;

void ConfigHistoryCommands::ShowComparison(const CAbstractConfigDoc& from, const QString& fromName,
                                           const CAbstractConfigDoc& to, const QString& toName, QWidget* parent) {
  // The comparison dialog is modal over the given parent, so a history dialog passed in stays open
  // beneath it; no backup note is given.
  CSendDiffDlg compare(CompareConfigurations(from, to), QString(), parent ? parent : &frame_, false,
                       Qs(Substitute(LoadString("cfged.CompareIntro"), {Ss(fromName), Ss(toName)})));
  compare.exec();
}

bool ConfigHistoryCommands::PrepareSide(long long choice, Side& side) {
  if (choice == CCompareDlg::kConfiguration) {
    side.doc = &view_.Configuration()->Core();
    side.name = Text("cfged.CompareCurrent");
  } else if (choice == CCompareDlg::kLibrary) {
    side.doc = &view_.Library()->Core();
    side.name = Text("cfged.CompareLibraryName");
  } else if (choice == CCompareDlg::kMeter) {
    // The meter side gets a fresh configuration linked to its own library, which the Side keeps
    // alive; doc stays null here and is set in OnCompare once it is known which side reads.
    auto config = std::make_unique<CConfigDoc>();
    side.library = std::make_unique<CLibraryDoc>();
    LinkDocuments(*config, *side.library);
    side.loaded = std::move(config);
    side.name = Text("cfged.CompareMeterName");
  } else if (choice == CCompareDlg::kFile) {
    const QString path = ConfigDocument::Chooser()(&frame_, false, Text("cfged.OpenFilter"), QString());
    if (path.isEmpty()) return false;
    auto loaded = std::make_unique<CLibraryDoc>();
    try {
      // A file is loaded as a library document; a format error shows its message and cancels the
      // whole comparison.
      LoadConfigFile(*loaded, Ss(path));
    } catch (const FileFormatError& error) {
      ShowProgramMessage(Qs(LoadFailureMessage(error)), mb::kIconStop);
      return false;
    }
    side.loaded = std::move(loaded);
    side.doc = side.loaded.get();
    side.name = Qs(Substitute(LoadString("cfged.CompareFileName"), {ShortFileName(Ss(path))}));
  } else {
    // Any other choice is taken as the archive id of a kept configuration.
    auto loaded = std::make_unique<CLibraryDoc>();
    std::string message;
    if (!LoadKeptConfiguration(AppArchiveLocation(), choice, *loaded, message)) {
      ShowProgramMessage(Qs(WrapMessageText(message)), mb::kOk | mb::kIconStop);
      return false;
    }
    side.loaded = std::move(loaded);
    side.doc = side.loaded.get();
    side.name = KeptName(choice);
  }
  return true;
}

void ConfigHistoryCommands::OnCompare() {
  // Does nothing while a meter comparison is still waiting in sides_, so a second Compare cannot
  // replace the sides the pending read's callback uses.
  if (!view_.Configuration() || !view_.Library() || sides_[0]) return;
  CCompareDlg dialog(HistoryEntries(), &frame_);
  if (dialog.exec() != QDialog::Accepted) return;
  // Sides are built in locals first, so a cancelled file choice or a failed load drops them
  // without touching sides_.
  std::unique_ptr<Side> sides[2];
  const long long choices[2] = {dialog.First(), dialog.Second()};
  for (int i = 0; i < 2; ++i) {
    sides[i] = std::make_unique<Side>();
    if (!PrepareSide(choices[i], *sides[i])) return;
  }
  // Without the meter both sides are complete, and the comparison shows at once.
  if (choices[0] != CCompareDlg::kMeter && choices[1] != CCompareDlg::kMeter) {
    ShowComparison(*sides[0]->doc, sides[0]->name, *sides[1]->doc, sides[1]->name);
    return;
  }
  // The meter is read the way From ZEP To PC reads, without holding up the window; the comparison
  // shows once the read has ended. Both sides the meter: one read serves both.
  const int meterSide = choices[0] == CCompareDlg::kMeter ? 0 : 1;
  // When both choices are the meter, meterSide is 0 and both sides point at side 0's loaded
  // document, so a single read fills both; with choices {kFile, kMeter}, meterSide is 1.
  CAbstractConfigDoc& meter = *sides[meterSide]->loaded;
  sides[meterSide]->doc = &meter;
  if (choices[1 - meterSide] == CCompareDlg::kMeter) sides[1 - meterSide]->doc = &meter;
  // The sides move into members before the read starts because the callback runs later and reads
  // them, and the meter document must stay alive while it is filled.
  sides_[0] = std::move(sides[0]);
  sides_[1] = std::move(sides[1]);
  // The callback shows the comparison only after a successful read, and frees the sides either way
  // so a new Compare can start.
  const bool started = transfers_.ReadMeter(meter, [this](bool read) {
    if (read) ShowPendingComparison();
    sides_[0].reset();
    sides_[1].reset();
  });
  // When the read did not start, the waiting sides are freed here so Compare is available again.
  if (!started) {
    sides_[0].reset();
    sides_[1].reset();
  }
}

void ConfigHistoryCommands::ShowPendingComparison() {
  if (!sides_[0] || !sides_[1]) return;
  ShowComparison(*sides_[0]->doc, sides_[0]->name, *sides_[1]->doc, sides_[1]->name);
}

void ConfigHistoryCommands::CompareKept(const std::vector<std::int64_t>& ids, QWidget* parent) {
  ConfigDocument* config = view_.Configuration();
  // Only one or two ids are compared; Selected gives them newest first, so back() is the older
  // entry.
  if (ids.empty() || ids.size() > 2 || !config) return;
  std::string message;
  CConfigDoc older, newer;
  if (!LoadKeptConfiguration(AppArchiveLocation(), ids.back(), older, message) ||
      (ids.size() == 2 && !LoadKeptConfiguration(AppArchiveLocation(), ids.front(), newer, message))) {
    ShowProgramMessage(Qs(WrapMessageText(message)), mb::kOk | mb::kIconStop);
    return;
  }
  // Two ids compare the older entry against the newer; one id compares the kept entry against the
  // current configuration.
  if (ids.size() == 2)
    ShowComparison(older, KeptName(ids.back()), newer, KeptName(ids.front()), parent);
  else
    ShowComparison(older, KeptName(ids.back()), config->Core(), Text("cfged.CompareCurrent"), parent);
}

void ConfigHistoryCommands::OnConfigHistory() {
  ConfigDocument* config = view_.Configuration();
  if (!config) return;
  CConfigHistoryDlg dialog(HistoryEntries(), &frame_);
  // Compare shows over the history, which stays for the next comparison, Open or Restore.
  dialog.SetCompareHandler([this, &dialog](const std::vector<std::int64_t>& ids) { CompareKept(ids, &dialog); });
  const int choice = dialog.exec();
  // The selection is read after exec returns, while the dialog object still exists; Close, Compare
  // or an empty selection ends here.
  const std::vector<std::int64_t> ids = dialog.Selected();
  if (ids.empty() || (choice != CConfigHistoryDlg::kOpen && choice != CConfigHistoryDlg::kRestore)) return;
  std::string message;
  CConfigDoc kept;
  // Open and Restore are enabled only with one entry selected, so back() is that entry.
  if (!LoadKeptConfiguration(AppArchiveLocation(), ids.back(), kept, message)) {
    ShowProgramMessage(Qs(WrapMessageText(message)), mb::kOk | mb::kIconStop);
    return;
  }
  // Open and Restore replace the configuration window's contents.
  if (!config->SaveModified()) return;
  // The kept document is copied by writing it to bytes and reading them into the cleared window
  // document, so the window keeps its own document object; the path and undo history are dropped
  // because they no longer match the contents.
  CAbstractConfigDoc& core = config->Core();
  core.DeleteContents();
  ReadConfigBytes(core, WriteConfigBytes(kept));
  core.SetPathName({});
  config->UndoStack().clear();
  // Open marks the copy read-only and unmodified; Restore leaves it writable and modified so it
  // can be saved or sent.
  if (choice == CConfigHistoryDlg::kOpen) {
    core.SetReadOnly(true);
    core.SetModifiedFlag(false);
  } else {
    core.SetModifiedFlag(true);
  }
  // DocumentOpened makes the view hide the item editor and rebuild every table of both panes.
  core.UpdateAllViews(UpdateHint::DocumentOpened);
  view_.UpdateCaptions();
  // Restore goes the way of every send: its own backup, the comparison, then the write.
  if (choice == CConfigHistoryDlg::kRestore) transfers_.ToDevice();
}

}  // namespace zep::gui
