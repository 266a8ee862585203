#pragma once
// Firmware page 548: the image to send (.bin or .bld), what the file is, the terms and conditions
// and the box that agrees to them; Next only while the box is checked.
#include "gui/widgets/FileSelectionPage.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace zep::gui {

class CFirmwarePage2 : public CFileSelectionPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "firmware")
 public:
  static constexpr int kTemplate = 548;
  explicit CFirmwarePage2(QWidget* parent = nullptr);

  QCheckBox* AgreeBox() const { return agree_; }
  QPlainTextEdit* LicenceText() const { return licence_; }
  QLabel* FileInfo() const { return info_; }
  QString FilePath() const { return FileNameText(); }

  bool CanGoNext() const override;
  void OnActivate() override;
  int NextPage() override;

 private:
  void ShowFileInfo();

  QLabel* info_ = nullptr;
  QPlainTextEdit* licence_ = nullptr;
  QCheckBox* agree_ = nullptr;
};

// The terms and conditions: "license.txt" beside the program, else the installed copy, else the
// text built into the program. Each line ends with CR LF.
QString LoadLicenceText();
// "fw.bin: 1100 bytes, firmware image, version V1.5.9"; empty when the file cannot be read.
QString DescribeFirmwareFile(const QString& path);

}  // namespace zep::gui
