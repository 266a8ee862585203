#pragma once
// The start-up dialog: Device Configuration or Read Out Data.
#include <QDialog>

class QRadioButton;

namespace zep::gui {

class CModeDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "getting-started")
 public:
  // `selectedMode` 2 selects Read Out Data, anything else Device Configuration.
  explicit CModeDlg(int selectedMode, QWidget* parent = nullptr);
  int SelectedMode() const;
  QRadioButton* ConfigurationButton() const { return configuration_; }
  QRadioButton* ReadOutButton() const { return readOut_; }

 private:
  QRadioButton* configuration_ = nullptr;
  QRadioButton* readOut_ = nullptr;
};

}  // namespace zep::gui
