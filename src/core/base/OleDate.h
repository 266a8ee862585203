#pragma once
// The OLE automation date: days since 1899-12-30, the time of day as the fraction.
#include <optional>

namespace zep {

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};

class OleDate {
 public:
  enum class Status { Valid, Invalid, Null };

  OleDate() = default;  // null
  explicit OleDate(double days) : days_(days), status_(Status::Valid) {}
  static OleDate Invalid();
  // An invalid date when the parts do not name a real date and time (year 100..9999).
  static OleDate FromParts(const DateTimeParts& parts);
  static OleDate Now();  // local time

  Status status() const { return status_; }
  bool IsValid() const { return status_ == Status::Valid; }
  bool IsNull() const { return status_ == Status::Null; }
  double days() const { return days_; }
  // Parts rounded to the nearest millisecond; nothing unless valid.
  std::optional<DateTimeParts> Parts() const;

  friend bool operator==(const OleDate& a, const OleDate& b) {
    return a.status_ == b.status_ && (a.status_ != Status::Valid || a.days_ == b.days_);
  }

 private:
  double days_ = 0;
  Status status_ = Status::Null;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

}  // namespace zep
