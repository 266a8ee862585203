#pragma once
// "Select Subdatasets": which sub-datasets of one dataset are exported. OK stores the check boxes
// as the dataset's selection; Cancel leaves it unchanged.
#include <QDialog>

#include "datalog/DatasetSelectionModel.h"

namespace zep::gui {

class ExportSelectionGrid;
class SubDatasetTableModel;

class CSubDatasetDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  explicit CSubDatasetDlg(CDatasetHeader& header, QWidget* parent = nullptr);
  ExportSelectionGrid* Grid() const { return grid_; }

 public slots:
  void accept() override;

 private:
  SubDatasetSelectionModel rows_;
  SubDatasetTableModel* model_ = nullptr;
  ExportSelectionGrid* grid_ = nullptr;
};

}  // namespace zep::gui
