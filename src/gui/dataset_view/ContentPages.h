#pragma once
// The content pages of the dataset pane: one grid that fills the page, filled from the current
// dataset, and the information items each page hands to its host's strips.
#include <QWidget>
#include <memory>
#include <vector>

#include "app/UpdateHint.h"
#include "dataset_view/DatasetPages.h"

class QTableView;

namespace zep {
class CurrentDataset;
}

namespace zep::gui {

class InfoItem;
class LabelValueItem;
class TextItem;
class PageModel;

using InfoItemList = std::vector<std::unique_ptr<InfoItem>>;

// Base of the pages: a child widget holding one grid.
class CEmbeddedDlg : public QWidget {
  Q_OBJECT
 public:
  CEmbeddedDlg(const CurrentDataset& current, PageKind kind, QWidget* parent = nullptr);
  ~CEmbeddedDlg() override;

  PageKind Kind() const { return kind_; }
  QTableView* Grid() const { return grid_; }
  PageModel* Model() const { return model_; }
  // Every page of this window has a footer strip.
  bool WantsFooter() const { return true; }

  // The items of the header and the footer strip, appended in placement order.
  virtual void AddLeftItems(InfoItemList& list);
  virtual void AddRightItems(InfoItemList& list);
  // Fills the grid when the current dataset changed or an operation ended.
  virtual void OnDatasetUpdate(UpdateHint hint);

 protected:
  virtual std::unique_ptr<PageTable> Build() = 0;
  // After the grid is filled: the page's own items.
  virtual void AfterFill() {}
  void FitColumns();

  const CurrentDataset& current_;
  PageKind kind_;
  QTableView* grid_;
  PageModel* model_;

 private:
  void AddItems(InfoItemList& list, bool header);
};

class CGeneralDlg : public CEmbeddedDlg {
  Q_OBJECT
 public:
  explicit CGeneralDlg(const CurrentDataset& current, QWidget* parent = nullptr);

 protected:
  std::unique_ptr<PageTable> Build() override;
};

class CValuesDlg : public CEmbeddedDlg {
  Q_OBJECT
 public:
  explicit CValuesDlg(const CurrentDataset& current, QWidget* parent = nullptr);

 protected:
  std::unique_ptr<PageTable> Build() override;
};

class CSafetyDlg : public CEmbeddedDlg {
  Q_OBJECT
 public:
  explicit CSafetyDlg(const CurrentDataset& current, QWidget* parent = nullptr);

 protected:
  std::unique_ptr<PageTable> Build() override;
};

class CLISTDlg : public CEmbeddedDlg {
  Q_OBJECT
 public:
  explicit CLISTDlg(const CurrentDataset& current, QWidget* parent = nullptr);
  void AddLeftItems(InfoItemList& list) override;

 protected:
  std::unique_ptr<PageTable> Build() override;
  void AfterFill() override;

 private:
  LabelValueItem* resolution_ = nullptr;
};

class CUMTSDlg : public CEmbeddedDlg {
  Q_OBJECT
 public:
  explicit CUMTSDlg(const CurrentDataset& current, QWidget* parent = nullptr);
  void AddRightItems(InfoItemList& list) override;

 protected:
  std::unique_ptr<PageTable> Build() override;
  void AfterFill() override;

 private:
  TextItem* noCodes_ = nullptr;
  TextItem* algorithm_ = nullptr;
  TextItem* tableKind_ = nullptr;
  TextItem* extrapolation_ = nullptr;
  LabelValueItem* fcent_ = nullptr;
};

// The page for the "Values" tab of a dataset type; none for an unknown type.
std::unique_ptr<CEmbeddedDlg> CreateValuesPage(const CurrentDataset& current, int typeCode);

}  // namespace zep::gui
