#pragma once
// Export pages 283 (CSV) and 284 (Excel): separator, decimal symbol, date/time format and one or
// many files. The CSV page keeps the separator and the decimal symbol apart.
#include "datalog/ExportFormat.h"
#include "gui/widgets/WizardPage.h"

class QComboBox;

namespace zep::gui {

class CExportFormatPage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  static constexpr int kCsvTemplate = 283;
  static constexpr int kExcelTemplate = 284;
  explicit CExportFormatPage(bool csv, QWidget* parent = nullptr);

  QComboBox* SeparatorList() const { return separator_; }  // none on the Excel page
  QComboBox* DecimalList() const { return decimal_; }
  QComboBox* DateTimeList() const { return dateTime_; }
  QComboBox* OutputList() const { return output_; }
  // The controls read into the settings as they were loaded.
  ExportFormatParameters Collect() const;
  // The same over other settings (the page's fields only).
  ExportFormatParameters CollectInto(ExportFormatParameters params) const;

  void OnCreatePage() override;
  int PreviousPage() override { return 282; }
  int NextPage() override;

 private:
  void SeparatorChanged();
  void DecimalChanged();
  void ShowDecimal(const ExportFormatParameters& p);
  void ShowSeparator(const ExportFormatParameters& p);

  bool csv_;
  ExportFormatParameters loaded_;
  QComboBox* separator_ = nullptr;
  QComboBox* decimal_ = nullptr;
  QComboBox* dateTime_ = nullptr;
  QComboBox* output_ = nullptr;
};

}  // namespace zep::gui
