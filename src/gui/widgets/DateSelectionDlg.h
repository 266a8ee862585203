#pragma once
// "Select Date": a one-month calendar with the given date selected; the caller reads the chosen
// date after OK.
#include <QDialog>

class QCalendarWidget;

namespace zep::gui {

class CDateSelectionDlg : public QDialog {
  Q_OBJECT
 public:
  CDateSelectionDlg(int day, int month, int year, QWidget* parent = nullptr);

  int Day() const;
  int Month() const;
  int Year() const;
  QCalendarWidget* Calendar() const { return calendar_; }

 private:
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace zep::gui
