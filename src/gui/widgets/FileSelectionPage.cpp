/*
 * A wizard page that takes one or several file names in a line edit, joined with "|". Its Config,
 * set through Configure and SetFilters, decides the label, the filters, whether the file is
 * written or read, the next page and a hook. NextPage runs CheckNames, which passes each name
 * through CheckName and writes the corrected names back into the edit, then runs the hook under a
 * wait cursor. Browse fills the edit from a non-native QFileDialog set up from the same Config.
 */
#include "gui/widgets/FileSelectionPage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "app/Strings.h"

namespace zep::gui {
namespace {

constexpr int kFileNameLabel = 732;
constexpr int kFileNamesLabel = 733;
constexpr int kOverwriteQuestion = 229;

// Loads the message by id and substitutes the file name into it.
QString Fill(int messageId, const QString& name) { return Qs(Substitute(LoadString(messageId), {Ss(name)})); }

// The wait cursor while the task's hook runs.
class WaitCursor {
 public:
  // The destructor restores the cursor even when the hook throws. Copying is deleted so that one
  // override is never restored twice.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CFileSelectionPage::CFileSelectionPage(int templateId, QWidget* parent) : CWizardPage(templateId, parent) {
  label_ = new QLabel(Text(kFileNameLabel), this);
  edit_ = new QLineEdit(this);
  label_->setBuddy(edit_);
  edit_->setAccessibleName(AccessibleText(label_->text()));
  browse_ = new QPushButton(Text("wizard.Browse"), this);
  browse_->setAccessibleName(Text("wizard.BrowseName"));
  // The button is as wide as twelve dots of its own font.
  browse_->setFixedWidth(browse_->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
  connect(browse_, &QPushButton::clicked, this, &CFileSelectionPage::Browse);
  // CanGoNext depends on the edit text, so every change re-reads the wizard's buttons.
  connect(edit_, &QLineEdit::textChanged, this, [this] { UpdateWizardButtons(); });

  auto* row = new QHBoxLayout;
  row->addWidget(edit_, 1);
  row->addWidget(browse_);
  layout_ = new QVBoxLayout(this);
  layout_->addWidget(label_);
  layout_->addLayout(row);
  layout_->addStretch(1);
}

void CFileSelectionPage::Configure(Config config) {
  config_ = std::move(config);
  // Switches between the singular and plural label and keeps the accessible name in step with it.
  label_->setText(Text(config_.multipleNames ? kFileNamesLabel : kFileNameLabel));
  edit_->setAccessibleName(AccessibleText(label_->text()));
}

void CFileSelectionPage::SetFilters(QList<int> filters, int wrongExtensionMessage) {
  config_.filters = std::move(filters);
  config_.wrongExtensionMessage = wrongExtensionMessage;
}

QString CFileSelectionPage::FileNameText() const { return edit_->text(); }
void CFileSelectionPage::SetFileNameText(const QString& text) { edit_->setText(text); }

QStringList CFileSelectionPage::Names() const {
  const QString text = edit_->text();
  // One empty name, not none, so CheckName still runs and reports the missing name.
  if (text.isEmpty()) return {QString()};
  // Empty parts are kept: "a|" gives "a" and "".
  return text.split(QLatin1Char('|'));
}

// For example, "Config files|*.cfg" gives ".cfg", and a text without "*" gives the empty text.
QString CFileSelectionPage::FilterExtension(const QString& filterText) {
  const auto star = filterText.lastIndexOf(QLatin1Char('*'));
  return star < 0 ? QString() : filterText.mid(star + 1);
}

bool CFileSelectionPage::TakesFocus() const {
  edit_->setFocus();
  return true;
}

bool CFileSelectionPage::CheckName(QString& name) const {
  if (name.trimmed().isEmpty()) {
    // An empty name would become a hidden file named after the extension in the working folder.
    ShowProgramMessage(Text("wizard.NoFileName"), mb::kOk | mb::kIconStop);
    return false;
  }
  // With no filters, any name passes.
  bool matched = config_.filters.isEmpty();
  for (int filter : config_.filters)
    if (name.contains(FilterExtension(Text(filter)), Qt::CaseSensitive)) {
      matched = true;
      break;
    }
  if (!matched) {
    // With several filters a mismatch is refused. With one filter, its extension is appended
    // instead, so "setup" becomes "setup.cfg".
    if (config_.filters.size() > 1) {
      ShowProgramMessage(config_.wrongExtensionMessage, mb::kOk | mb::kIconStop);
      return false;
    }
    name += FilterExtension(Text(config_.filters.first()));
  }
  const QFileInfo info(name);
  // Relative names resolve against the working folder. Save mode asks only when the file exists,
  // and any answer but Yes keeps the page. Reading refuses a missing file or one of zero bytes.
  if (config_.saveMode) {
    if (info.exists() &&
        ShowProgramMessage(kOverwriteQuestion, mb::kYesNo | mb::kIconQuestion) != id::kYes)
      return false;
  } else if (!info.exists()) {
    ShowProgramMessage(Fill(str::kFileNotFound, name), mb::kOk | mb::kIconStop);
    return false;
  } else if (info.size() == 0) {
    ShowProgramMessage(Fill(str::kFileWithoutData, name), mb::kOk | mb::kIconStop);
    return false;
  }
  return true;
}

// Each name is a copy that CheckName may extend. The first failure focuses the edit and leaves its
// text unchanged; once every name passes, the corrected names replace the text.
bool CFileSelectionPage::CheckNames() {
  QStringList accepted;
  for (QString name : Names()) {
    if (!CheckName(name)) {
      edit_->setFocus();
      return false;
    }
    accepted.append(name);
  }
  edit_->setText(accepted.join(QLatin1Char('|')));
  return true;
}

int CFileSelectionPage::NextPage() {
  // Returning its own template id keeps the wizard on this page.
  if (!CheckNames()) return TemplateId();
  if (config_.onNext) {
    // Names() is read again after CheckNames, so the hook sees the corrected names. A false result
    // returns 0, which ends the wizard as accepted.
    WaitCursor wait;
    if (!config_.onNext(Names())) return 0;
  }
  return config_.nextPage;
}

void CFileSelectionPage::SetUpFileDialog(QFileDialog& dialog) const {
  QStringList filters;
  // Only the text before the first "|" of each filter string becomes a name filter.
  for (int filter : config_.filters) filters.append(Text(filter).section(QLatin1Char('|'), 0, 0));
  dialog.setNameFilters(filters);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool open = config_.openKind;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // The dialog requires existing files only when it is an Open dialog outside save mode.
  if (open && !config_.saveMode)
    dialog.setFileMode(config_.multipleNames ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  // With a single filter the dot is dropped for the default suffix, so ".cfg" becomes "cfg".
  if (config_.filters.size() == 1) dialog.setDefaultSuffix(FilterExtension(Text(config_.filters.first())).mid(1));
  const QStringList names = Names();
  // The current name is preselected only in single-name mode. Its folder is used only if that
  // folder exists.
  if (!config_.multipleNames && names.size() == 1 && !names.first().isEmpty()) {
    const QFileInfo info(names.first());
    if (info.dir().exists()) dialog.setDirectory(info.dir());
    dialog.selectFile(info.fileName());
  }
}

void CFileSelectionPage::Browse() {
  QFileDialog dialog(this);
  SetUpFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  // Cancelling or choosing nothing leaves the edit unchanged.
  if (!chosen.isEmpty()) edit_->setText(chosen.join(QLatin1Char('|')));
}

}  // namespace zep::gui
