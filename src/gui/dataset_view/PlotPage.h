#pragma once
// The "Plot" tab: the plot of the current dataset with "Reset Zoom", "Save Image..." and the read-out
// of the point under the mouse.
#include <QWidget>

#include "app/UpdateHint.h"
#include "gui/dataset_view/PlotWidget.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace zep {
class CurrentDataset;
struct ExposureStandard;
}

namespace zep::gui {

class PlotPage : public QWidget {
  Q_OBJECT
 public:
  explicit PlotPage(const CurrentDataset& current, QWidget* parent = nullptr);
  // Takes the plot of the current dataset when it changed or an operation ended.
  void Update(UpdateHint hint);
  PlotWidget* Plot() const { return plot_; }
  QLabel* Readout() const { return readout_; }
  // Draws the limit curve of a standard (none: no curve) while "Limit Curve" is checked.
  void SetLimit(const ExposureStandard* standard);
  QCheckBox* LimitBox() const { return limit_; }
  // Writes the plot as PNG, or as SVG when the name ends in ".svg"; false when it cannot.
  bool SaveImage(const QString& path) const;

 public slots:
  void OnSaveImage();

 private:
  const CurrentDataset& current_;
  PlotWidget* plot_;
  QLabel* readout_;
  QPushButton* reset_;
  QPushButton* save_;
  QCheckBox* limit_;
  const ExposureStandard* standard_ = nullptr;
  void ShowLimit();
};

}  // namespace zep::gui
