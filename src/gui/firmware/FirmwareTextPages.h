#pragma once
// The first two pages of the firmware update: the warning and the steps before the update.
#include "gui/widgets/WizardPage.h"

namespace zep::gui {

// A page of two texts, the second set apart below the first.
class FirmwareTextPage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "firmware")
 public:
  FirmwareTextPage(int templateId, const char* text, const char* note, int previous, int next,
                    QWidget* parent = nullptr);
  bool CanGoBack() const override { return previous_ != 0; }
  int PreviousPage() override { return previous_; }
  int NextPage() override { return next_; }

 private:
  int previous_;
  int next_;
};

class CFirmwarePage0 : public FirmwareTextPage {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 542;
  explicit CFirmwarePage0(QWidget* parent = nullptr);
};

class CFirmwarePage1 : public FirmwareTextPage {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 202;
  explicit CFirmwarePage1(QWidget* parent = nullptr);
};

}  // namespace zep::gui
