#pragma once
// "Open From Archive": the archived datasets with a filter field, sortable columns and multiple
// selection; OK answers the chosen datasets' archive ids.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace zep {
class MeasurementArchive;
}

namespace zep::gui {

class ArchiveListModel;

class CArchiveDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "archive")
 public:
  CArchiveDlg(MeasurementArchive& archive, QWidget* parent = nullptr);

  // The chosen datasets, in the order they were kept (whatever the sorting shown).
  std::vector<std::int64_t> SelectedIds() const;
  // Why the archive could not be listed; empty when it could.
  const std::string& Failure() const { return failure_; }

  QLineEdit* Filter() const { return filter_; }
  QTableView* Table() const { return table_; }
  QPushButton* SelectAllButton() const { return selectAll_; }
  QPushButton* OkButton() const { return ok_; }
  ArchiveListModel* Model() const { return model_; }
  // Lists again at once with the filter's text (the field waits a moment after each key).
  void Refresh();

 private:
  void UpdateState();

  MeasurementArchive& archive_;
  QLineEdit* filter_;
  QTableView* table_;
  QLabel* count_;
  QPushButton* selectAll_;
  QPushButton* ok_;
  ArchiveListModel* model_;
  QSortFilterProxyModel* sorted_;
  QTimer* delay_;
  std::size_t total_ = 0;
  std::string failure_;  // why the archive could not be listed
};

}  // namespace zep::gui
