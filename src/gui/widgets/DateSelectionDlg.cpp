/*
 * Builds the Select Date dialog: a label, a calendar and OK/Cancel buttons in a fixed-size grid
 * sized in dialog units from the dialog's font. The calendar starts on the given date only when
 * that date is valid; otherwise it keeps its own default selection. OK or activating a date
 * accepts, and Day, Month and Year then read the calendar's selection.
 */
#include "gui/widgets/DateSelectionDlg.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "app/Prompts.h"

namespace zep::gui {

CDateSelectionDlg::CDateSelectionDlg(int day, int month, int year, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dialog269"));
  setWindowTitle(Text(str::kSelectDate));
  auto* label = new QLabel(Text(str::kCalendarLabel), this);
  label->setObjectName(QStringLiteral("control1064"));
  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName(QStringLiteral("calendar"));
  calendar_->setAccessibleName(AccessibleText(Text(str::kCalendarLabel)));
  label->setBuddy(calendar_);
  // An impossible date such as day 31 of month 2 is invalid, so the calendar is left as it is.
  const QDate date(year, month, day);
  if (date.isValid()) {
    calendar_->setSelectedDate(date);
    calendar_->setCurrentPage(year, month);
  }
  auto* ok = new QPushButton(Text("app.ButtonOk"), this);
  ok->setProperty("buttonId", id::kOk);
  ok->setDefault(true);
  auto* cancel = new QPushButton(Text("app.ButtonCancel"), this);
  cancel->setProperty("buttonId", id::kCancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Double-clicking or pressing Enter on a date accepts, just as OK does.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

  // Margins of 7 dialog units, 2 between label and calendar, 4 between the buttons.
  const DialogUnits du(font());
  // The margin equals a quarter of seven base units. With a base unit of 7 px, X(7) = 7*7/4 = 12
  // px, and the same value separates the calendar from the buttons.
  const int margin = du.X(7);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(margin, margin, margin, margin);
  grid->setHorizontalSpacing(margin);
  grid->setVerticalSpacing(du.Y(2));
  grid->addWidget(label, 0, 0);
  // The calendar spans rows 1 to 3, and only row 3 stretches, so OK and Cancel stay stacked at the
  // top beside it.
  grid->addWidget(calendar_, 1, 0, 3, 1);
  grid->addWidget(ok, 1, 1, Qt::AlignTop);
  grid->addWidget(cancel, 2, 1, Qt::AlignTop);
  grid->setRowStretch(3, 1);
  // The dialog takes its layout's size hint and cannot be resized.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

// These read the calendar at call time, so after Cancel they return whatever is selected then.
int CDateSelectionDlg::Day() const { return calendar_->selectedDate().day(); }
int CDateSelectionDlg::Month() const { return calendar_->selectedDate().month(); }
int CDateSelectionDlg::Year() const { return calendar_->selectedDate().year(); }

}  // namespace zep::gui
