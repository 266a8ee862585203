#pragma once
// Export page 206: the device list and the dataset grid. The grid always shows the headers' own
// selection, so what was chosen for one device stays while another is shown.
#include "datalog/DatasetSelectionModel.h"
#include "gui/widgets/WizardPage.h"

class QComboBox;
class QPushButton;

namespace zep {
class CDatasetTree;
class CDeviceNode;
}  // namespace zep

namespace zep::gui {

class ExportDatasetTableModel;
class ExportSelectionGrid;

class CDatasetSelectionPage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  static constexpr int kTemplate = 206;
  CDatasetSelectionPage(CDatasetTree& store, QWidget* parent = nullptr);

  QComboBox* DeviceList() const { return devices_; }
  ExportSelectionGrid* Grid() const { return grid_; }
  QPushButton* SubIndicesButton() const { return subIndices_; }

  bool TakesFocus() const override;
  bool CanGoNext() const override;
  int PreviousPage() override { return 204; }
  int NextPage() override { return 282; }
  void OnCreatePage() override;
  void OnActivate() override;

  // "Select Sub Indices": the dialog for the first highlighted row with two or more sub-datasets.
  void SelectSubIndices();

 private:
  void ShowDevice(int listIndex);
  void Changed();
  // Widens the wizard until every column of the grid shows whole (up to the screen's width).
  void FitWindowToGrid();

  CDatasetTree& store_;
  DatasetSelectionModel rows_;
  ExportDatasetTableModel* model_ = nullptr;
  QComboBox* devices_ = nullptr;
  ExportSelectionGrid* grid_ = nullptr;
  QPushButton* subIndices_ = nullptr;
  int remembered_ = 0;
};

}  // namespace zep::gui
