#pragma once
// "Configuration History": the configurations kept from reads, sends and the backups before sends,
// newest first, with Compare, Open (read-only) and Restore.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "archive/MeasurementArchive.h"

class QPushButton;
class QTableWidget;

namespace zep::gui {

class CConfigHistoryDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-history")
 public:
  enum Choice { kClose = 0, kCompare = 10, kOpen = 11, kRestore = 12 };
  using CompareHandler = std::function<void(const std::vector<std::int64_t>& ids)>;

  CConfigHistoryDlg(std::vector<KeptConfiguration> entries, QWidget* parent = nullptr);
  // The selected entries' ids, newest first.
  std::vector<std::int64_t> Selected() const;
  QTableWidget* List() const { return list_; }
  QPushButton* CompareButton() const { return compare_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* RestoreButton() const { return restore_; }
  // Compare runs this with the selected ids while the dialog stays open; without one it closes the
  // dialog with kCompare.
  void SetCompareHandler(CompareHandler handler) { onCompare_ = std::move(handler); }

 private:
  void UpdateButtons();

  std::vector<KeptConfiguration> entries_;
  QTableWidget* list_ = nullptr;
  QPushButton* compare_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* restore_ = nullptr;
  CompareHandler onCompare_;
};

}  // namespace zep::gui
