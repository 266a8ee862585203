#pragma once
// A page with a file name edit and a browse button. Next checks every name against the filters
// (appending the extension when there is one filter), asks before an existing file is overwritten
// (save mode) or refuses a missing or empty file (reading), then calls the task's hook.
#include <QList>
#include <QStringList>
#include <functional>

#include "gui/widgets/WizardPage.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zep::gui {

class CFileSelectionPage : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 178;

  struct Config {
    int previousPage = 0;
    int nextPage = 0;
    bool openKind = false;       // the Open dialog, else Save As
    bool multipleNames = false;  // several names, joined with "|"
    bool saveMode = false;       // the file is to be written
    QList<int> filters;          // string ids of "description|pattern"
    int wrongExtensionMessage = 0;
    // Called on Next with the accepted names, under a wait cursor; false ends the wizard with OK.
    std::function<bool(const QStringList&)> onNext;
  };

  explicit CFileSelectionPage(int templateId = kTemplate, QWidget* parent = nullptr);

  void Configure(Config config);
  const Config& Configuration() const { return config_; }
  void SetFilters(QList<int> filters, int wrongExtensionMessage);

  // The edit text split at "|"; an empty edit gives one empty name.
  QStringList Names() const;
  QString FileNameText() const;
  void SetFileNameText(const QString& text);
  QLineEdit* FileNameEdit() const { return edit_; }
  QPushButton* BrowseButton() const { return browse_; }

  // The extension of a filter text: what follows its last "*".
  static QString FilterExtension(const QString& filterText);

  bool TakesFocus() const override;
  bool CanGoBack() const override { return config_.previousPage != 0; }
  bool CanGoNext() const override { return !Names().isEmpty(); }
  int PreviousPage() override { return config_.previousPage; }
  int NextPage() override;

  // The system file dialog, set up as Browse opens it (the tests look at it).
  void SetUpFileDialog(QFileDialog& dialog) const;

 protected:
  // Where derived pages put their own controls, below the file name.
  QVBoxLayout* PageLayout() const { return layout_; }
  // Checks the names and fills the edit with the accepted ones; false: stay on the page.
  bool CheckNames();

 private:
  void Browse();
  bool CheckName(QString& name) const;

  Config config_;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* browse_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace zep::gui
