#pragma once
// The wizard dialog: a header band (page title, subtitle, picture), the page area and the buttons
// Back, Next and Cancel. It knows nothing of the task: the current page decides the buttons and
// where they lead.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace zep::gui {

class CWizardPage;

class CGenericWizardDlg : public QDialog {
  Q_OBJECT
 public:
  // Button ids (the "buttonId" property) of Back and Next; Cancel is 2.
  static constexpr int kBackId = 1023;
  static constexpr int kNextId = 1022;
  static constexpr int kCancelId = 2;

  explicit CGenericWizardDlg(QWidget* parent = nullptr);
  ~CGenericWizardDlg() override;

  void SetTitle(int stringId);
  // Pages are owned by the caller and must outlive the run; the first page added is shown first.
  void AddPage(CWizardPage* page, int titleId, int subtitleId = 0);

  // Shows the page with this template number (the last one added wins), unless it is shown already.
  void ShowPage(int templateId);
  CWizardPage* CurrentPage() const { return current_; }
  CWizardPage* Page(int templateId) const;
  // Re-reads enable states and captions from the current page.
  void UpdateButtons();
  // Ends the run with this result, without asking the current page.
  void EndWizard(int result);

  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* CancelButton() const { return cancel_; }
  QString PageTitle() const;
  QString PageSubtitle() const;

 public slots:
  // Cancel, Esc and the close box: the current page hears of it first.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Entry {
    QPointer<CWizardPage> page;
    QString title;
    QString subtitle;
  };
  void CreatePages();
  void OnBack();
  void OnNext();

  QList<Entry> entries_;
  CWizardPage* current_ = nullptr;
  bool created_ = false;
  bool ended_ = false;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QStackedLayout* pageArea_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace zep::gui
