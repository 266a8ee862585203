#pragma once
// The "Exposure" tab: the current dataset against a standard, chosen from the open configuration
// and library documents, the shipped library and the dataset's own (the default); the uncertainty
// and the calibration interval (settings) and an extrapolation factor per service (editable in the
// table, kept for the session). Shows the standard and service table with their sources, the
// table per service with the largest row and the total in bold, the verdict and the notes.
#include <QWidget>

#include "app/UpdateHint.h"
#include "exposure/StandardLibrary.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace zep {
class CurrentDataset;
}

namespace zep::gui {

class ExposureModel;

class ExposurePage : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exposure")
 public:
  explicit ExposurePage(const CurrentDataset& current, QWidget* parent = nullptr);
  void Update(UpdateHint hint);

  QComboBox* StandardBox() const { return standard_; }
  QDoubleSpinBox* UncertaintyBox() const { return uncertainty_; }
  QSpinBox* CalibrationBox() const { return calibration_; }
  QTableView* Grid() const { return grid_; }
  QLabel* Facts() const { return facts_; }
  QLabel* Notes() const { return notes_; }
  // The standard in use; none when no standard of the chosen name is offered.
  const ExposureStandard* Standard() const;

 signals:
  void standardChanged();

 private:
  void Evaluate();

  const CurrentDataset& current_;
  StandardSet offered_;
  QComboBox* standard_;
  QDoubleSpinBox* uncertainty_;
  QSpinBox* calibration_;
  QLabel* facts_;
  QTableView* grid_;
  ExposureModel* model_;
  QLabel* notes_;
};

}  // namespace zep::gui
