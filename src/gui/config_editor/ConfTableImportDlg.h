#pragma once
// "Import": the lines of a text file split into a preview, with the separator, the row range and
// the column of each field; under the preview how many chosen rows would be added, and why the
// first one left out is refused.
#include <QDialog>
#include <string>
#include <vector>

#include "config/ImportCheck.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zep::gui {

class ImportPreviewModel;

class CConfTableImportDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CConfTableImportDlg(const CTableItem& item, int table, std::vector<std::string> lines, QWidget* parent = nullptr);

  // The tokens for ImportRows of the current choice (empty while OK is disabled).
  std::vector<std::string> Tokens() const;

  QComboBox* SeparatorList() const { return separator_; }
  QLineEdit* StartEdit() const { return start_; }
  QLineEdit* EndEdit() const { return end_; }
  const std::vector<QLineEdit*>& ColumnEdits() const { return columns_; }
  QTableView* Preview() const { return view_; }
  ImportPreviewModel* PreviewModel() const { return model_; }
  QLabel* Summary() const { return summary_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  ImportSelection Selection() const;
  void Refresh();
  QString SummaryText(const ImportCheck& check) const;

  const CTableItem& item_;
  const int table_;
  const std::vector<std::string> lines_;
  const std::vector<std::string> captions_;
  ImportPreview preview_;
  QComboBox* separator_ = nullptr;
  QLineEdit* start_ = nullptr;
  QLineEdit* end_ = nullptr;
  std::vector<QLineEdit*> columns_;
  QTableView* view_ = nullptr;
  ImportPreviewModel* model_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace zep::gui
