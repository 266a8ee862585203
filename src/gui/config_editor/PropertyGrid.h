#pragma once
// The property grid of the item editor: a caption cell and a value cell per property, with the
// editing cell of each row (name, long name, date, choice, MNOL or read-only text).
#include <QAbstractTableModel>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTableView>
#include <QValidator>
#include <functional>
#include <vector>

#include "config/ConfigDoc.h"
#include "gui/widgets/ZEPTSGridDelegate.h"

namespace zep::gui {

enum class PropertyCell { Name, LongName, Date, Choice, Mnol, Text };

struct PropertyRow {
  CProperty* property = nullptr;
  PropertyCell cell = PropertyCell::Text;
  bool editable = false;
  int maxLength = 0;     // name cells
  int hiddenPrefix = 0;  // characters of the stored text not shown (the "USR " of a locked document)
  QString fixedText;     // read-only texts that are not the property's own (setup date and time)
};

// Name cells: no "," or ";" (nor line breaks), never more than the maximum length. A paste that
// breaks a rule is refused as a whole.
class NameValidator : public QValidator {
  Q_OBJECT
 public:
  NameValidator(int maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_;
};

class PropertyGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Stores a committed value; answers whether it was taken.
  using Commit = std::function<bool(int row, const QVariant& value)>;

  explicit PropertyGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetRows(std::vector<PropertyRow> rows, Commit commit);
  void Refresh();
  const PropertyRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
  // The value cell's text.
  QString ValueText(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<PropertyRow> rows_;
  Commit commit_;
};

// Creates the editing cell of a value cell.
class PropertyCellDelegate : public ZEPTSGridDelegate {
  Q_OBJECT
 public:
  using ZEPTSGridDelegate::ZEPTSGridDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The grid itself. A key typed on a cell that does not take it (the date cell, a read-only cell)
// is dropped: the table's search by the typed text would move to another cell, and the next key
// would start editing that one.
class PropertyGridView : public QTableView {
  Q_OBJECT
 public:
  using QTableView::QTableView;
  void keyboardSearch(const QString& search) override;
};

// The choice cell's list: a wheel turned over it scrolls the grid instead of choosing (a choice
// is committed as soon as it is made).
class ChoiceCellBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// The date cell's editor: the date and a button that opens "Select Date" preset to it. The date
// cannot be typed: typed keys stay here, Space, Return and F4 open the dialog.
class DateCellEditor : public QWidget {
  Q_OBJECT
 public:
  DateCellEditor(const QString& text, const QDate& preset, const QString& accessibleName, QWidget* parent);
  QDate ChosenDate() const { return chosen_; }
  void OpenDialog();

 signals:
  void DateChosen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QDate preset_;
  QDate chosen_;
};

}  // namespace zep::gui
