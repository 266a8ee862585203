#pragma once
// "Changes on the Meter": before From PC To ZEP writes, what the send will change on the meter (the
// meter's present configuration against the one being sent), grouped by table with counts.
#include <QDialog>

#include "config/ConfigDiff.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zep::gui {

class CSendDiffDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-history")
 public:
  // Without `offerSend` the dialog only shows a comparison (Close); `intro` replaces the opening line.
  CSendDiffDlg(const ConfigComparison& comparison, const QString& backupNote, QWidget* parent = nullptr,
               bool offerSend = true, const QString& intro = {});
  QTreeWidget* Changes() const { return tree_; }
  QPushButton* SendButton() const { return send_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  QTreeWidget* tree_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace zep::gui
