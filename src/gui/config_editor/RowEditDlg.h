#pragma once
// The common part of the row dialogs: the item and its current row, "&Add", "&Edit" and "&Close"
// with their states, the message of a refused input, and the frequency fields all dialogs share.
#include <QDialog>
#include <functional>

#include "gui/widgets/GuiText.h"
#include "config/RowInput.h"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zep::gui {

class RowEditDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  // Called after each stored row with the row's index (the item editor refreshes its list).
  using RowChanged = std::function<void(int row)>;

  int CurrentRow() const { return row_; }
  bool Changed() const { return changed_; }
  void SetRowChanged(RowChanged callback) { rowChanged_ = std::move(callback); }
  QPushButton* AddButton() const { return add_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* CloseButton() const { return close_; }

 protected:
  RowEditDlg(CTableItem& item, int table, int row, QWidget* parent);

  // Checks the fields and stores them into the row `row` (-1: a new row). Answers the row's index
  // after sorting, or -1 after showing the broken rule.
  virtual int Store(int row) = 0;
  // Shows a broken rule (OK button); answers -1 for the caller to return.
  int Refuse(const RowCheck& message);
  // Puts the form rows above the buttons and sets the opening states; call at the end of the
  // derived constructor.
  void Finish(QGridLayout* form);

  // The row list shows the item differently (the antenna's input form changed).
  void NotifyListRedraw() {
    if (rowChanged_) rowChanged_(row_);
  }
  // A label with its buddy, both reachable and named for screen readers; without a unit the field
  // spans the unit column.
  QLabel* AddField(QGridLayout* form, int line, const QString& labelText, QWidget* field, QWidget* unit = nullptr);
  QLineEdit* NewEdit(int maxLength = 0, bool digitsOnly = false);
  QComboBox* NewUnitCombo(std::initializer_list<std::string_view> units, const QString& accessibleName);
  QComboBox* NewFrequencyUnitCombo(const QString& accessibleName);
  static void ShowFrequency(QLineEdit* edit, QComboBox* unit, double hz);
  static FrequencyInput ReadFrequency(const QLineEdit* edit, const QComboBox* unit);

  CTableItem& item_;
  const int table_;

 private:
  void AddRow();
  void EditRow();
  void Stored(int index);
  void UpdateButtons();

  int row_;
  bool changed_ = false;
  RowChanged rowChanged_;
  QPushButton* add_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zep::gui
