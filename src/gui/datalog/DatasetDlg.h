#pragma once
// "Select Datasets": the read-out's choice of the datasets to load. OK needs at least one selected
// sub-dataset while the read-out still runs; once it has ended the dialog is disabled and stays
// until the user closes it.
#include <QDialog>

#include "datalog/DatasetSelectionModel.h"

class QDialogButtonBox;
class QPushButton;

namespace zep::gui {

class CDatasetPage;

class CDatasetDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "reading-out")
 public:
  explicit CDatasetDlg(DatasetSelectionModel& selection, QWidget* parent = nullptr);
  ~CDatasetDlg() override;
  CDatasetPage* Page() const { return page_; }
  QPushButton* OkButton() const;
  QPushButton* CancelButton() const;

 public slots:
  void accept() override;

 private:
  void Refresh();

  DatasetSelectionModel& selection_;
  CDatasetPage* page_;
  QDialogButtonBox* buttons_;
};

}  // namespace zep::gui
