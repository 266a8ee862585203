#pragma once
// One page of a wizard. The page, not the wizard, decides what its buttons say, whether they are
// enabled and which page Back and Next lead to; pages are addressed by their template numbers.
#include <QString>
#include <QWidget>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

class CGenericWizardDlg;

class CWizardPage : public QWidget {
  Q_OBJECT
 public:
  explicit CWizardPage(int templateId, QWidget* parent = nullptr);

  int TemplateId() const { return templateId_; }
  CGenericWizardDlg* Wizard() const { return wizard_; }
  void SetWizard(CGenericWizardDlg* wizard) { wizard_ = wizard; }

  // True when the page puts the keyboard focus itself on activation.
  virtual bool TakesFocus() const { return false; }
  virtual QString BackText() const;
  virtual QString NextText() const;
  virtual bool CanGoBack() const { return true; }
  virtual bool CanGoNext() const { return true; }
  virtual bool CanCancel() const { return true; }
  // Once, after the wizard has placed the page.
  virtual void OnCreatePage() {}
  // Every time the page is shown.
  virtual void OnActivate() {}
  // 0: no page. NextPage 0 ends the wizard with OK; the page's own number keeps it shown.
  virtual int PreviousPage() { return 0; }
  virtual int NextPage() { return 0; }
  virtual void OnWizardCancel() {}
  // Before a cancel: false keeps the wizard open (the page asked and the user said no).
  virtual bool ConfirmCancel() { return true; }

 protected:
  // Re-reads the button states of the current page (after a change on the page).
  void UpdateWizardButtons();

 private:
  int templateId_;
  CGenericWizardDlg* wizard_ = nullptr;
};

}  // namespace zep::gui
