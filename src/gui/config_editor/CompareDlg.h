#pragma once
// "Compare...": picks the two sides of a comparison: the configuration window, the library window,
// a file, a kept configuration or the meter.
#include <QDialog>
#include <vector>

#include "archive/MeasurementArchive.h"

class QComboBox;
class QPushButton;

namespace zep::gui {

class CCompareDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-history")
 public:
  // What a side is: kConfiguration, kLibrary, kFile, kMeter, or a kept configuration's id (> 0).
  static constexpr long long kConfiguration = -1, kLibrary = -2, kFile = -3, kMeter = -4;

  CCompareDlg(const std::vector<KeptConfiguration>& kept, QWidget* parent = nullptr);
  long long First() const;
  long long Second() const;
  QComboBox* FirstBox() const { return first_; }
  QComboBox* SecondBox() const { return second_; }
  QPushButton* CompareButton() const { return compare_; }

 private:
  QComboBox* first_ = nullptr;
  QComboBox* second_ = nullptr;
  QPushButton* compare_ = nullptr;
};

}  // namespace zep::gui
