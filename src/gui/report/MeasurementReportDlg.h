#pragma once
// "Measurement Report...": the cover of the job (remembered for the next time), which datasets,
// plots, value tables, paper and exposure standard; then preview, print or save as PDF.
#include <QDialog>
#include <QPageSize>
#include <functional>
#include <vector>

#include "report/MeasurementReport.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace zep::gui {

enum class ReportOutput;

class MeasurementReportDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "measurement-report")
 public:
  // `selected` are the 0-based indexes of the datasets selected in the list (may be empty).
  MeasurementReportDlg(std::vector<std::size_t> selected, QWidget* parent = nullptr);

  // What the user chose; valid after the dialog was accepted.
  MeasurementReportOptions Options() const;
  QPageSize::PageSizeId Paper() const;
  ReportOutput Output() const { return output_; }
  // Runs a button's output while the dialog stays open; true when the job is done and the dialog
  // closes (a preview, a cancelled file or print dialog or a failure leave it open). Without one,
  // every button closes the dialog.
  void SetOutputHandler(std::function<bool(MeasurementReportDlg&)> handler) { handler_ = std::move(handler); }

 private:
  void Finish(ReportOutput output);
  void BrowseLogo();

  std::vector<std::size_t> selected_;
  QLineEdit *company_, *project_, *site_, *operator_, *logo_;
  QPlainTextEdit *address_, *remarks_;
  QRadioButton *all_, *chosen_;
  QCheckBox* plots_;
  QComboBox *values_, *paper_, *standard_;
  StandardSet offered_;  // the open documents' standards, then the shipped ones
  ReportOutput output_;
  std::function<bool(MeasurementReportDlg&)> handler_;
};

// The paper of the user's locale: Letter where the locale measures in inches, else A4.
QPageSize::PageSizeId LocalePaper();

// Asks for the report's options, then previews, prints or saves it. False when cancelled or failed.
bool MeasurementReport(QWidget* parent, const CDatasetTree& store, const ReadoutReportDevice& device,
                       std::vector<std::size_t> selected);

}  // namespace zep::gui
