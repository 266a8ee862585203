#pragma once
// The configuration history commands of the configuration window: "Compare..." (any two of the
// configuration, the library, a file, a kept configuration and the meter) and "Configuration
// History..." (Compare, Open read-only, Restore).
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "config/ConfigDoc.h"

class QWidget;

namespace zep::gui {

class CConfigView;
class CMainFrame;
class TransferCommands;

class ConfigHistoryCommands {
 public:
  ConfigHistoryCommands(CConfigView& view, CMainFrame& frame, TransferCommands& transfers);
  ~ConfigHistoryCommands();
  ConfigHistoryCommands(const ConfigHistoryCommands&) = delete;
  ConfigHistoryCommands& operator=(const ConfigHistoryCommands&) = delete;

  void OnCompare();
  void OnConfigHistory();

 private:
  // One side of a comparison: a window's document, or one loaded for it (a file, a kept
  // configuration, the meter's configuration).
  struct Side {
    const CAbstractConfigDoc* doc = nullptr;
    std::unique_ptr<CAbstractConfigDoc> loaded;
    std::unique_ptr<CLibraryDoc> library;  // the meter's read needs a configuration linked to one
    QString name;
  };
  // Fills `side` for a choice of the Compare dialog; false (with the message shown) when it
  // cannot. The meter's side is only prepared: its document is read afterwards.
  bool PrepareSide(long long choice, Side& side);
  // Over `parent` (the frame when none), which stays open beneath it.
  void ShowComparison(const CAbstractConfigDoc& from, const QString& fromName, const CAbstractConfigDoc& to,
                      const QString& toName, QWidget* parent = nullptr);
  // The history's Compare: two entries older to newer, one against the configuration window.
  void CompareKept(const std::vector<std::int64_t>& ids, QWidget* parent);
  void ShowPendingComparison();

  CConfigView& view_;
  CMainFrame& frame_;
  TransferCommands& transfers_;
  std::unique_ptr<Side> sides_[2];  // a comparison waiting for the meter's read
};

}  // namespace zep::gui
