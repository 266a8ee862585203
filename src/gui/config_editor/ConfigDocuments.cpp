/*
 * Wraps a core configuration or library document in the application's document class and keeps an
 * undo stack whose clean state drives the core's modified flag. Open, save, Save As and the
 * save-before-close question live here, and each reports a FileFormatError as a message rather
 * than letting it escape. The core calls back through the observer methods: a DocumentOpened
 * update resets path and history, and a modified change updates the caption. SaveStateForReopen
 * must run before RestoreStateAfterFailedOpen, which reads the bytes it stored.
 */
#include "gui/config_editor/ConfigDocuments.h"

#include <QFileDialog>
#include <QFileInfo>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Strings.h"
#include "config/ConfigFile.h"
#include "config/RememberedFiles.h"
#include "config/UnmappableTexts.h"

namespace zep::gui {

ConfigDocument::ConfigDocument(bool library) : library_(library) {
  if (library)
    core_ = std::make_unique<CLibraryDoc>();
  else
    core_ = std::make_unique<CConfigDoc>();
  // Registered for the whole life of the wrapper; the destructor removes it again.
  core_->AddObserver(this);
  // The modified mark follows the undo history: back at the saved state, the document is clean.
  connect(&undo_, &QUndoStack::indexChanged, this, [this] { core_->SetModifiedFlag(!undo_.isClean()); });
}

ConfigDocument::~ConfigDocument() {
  // A closing document is the one the next start reopens.
  RememberDocumentPath(*core_);
  // clear() would emit indexChanged and reach the lambda above, changing the core's flag during
  // teardown; blocking signals stops that.
  undo_.blockSignals(true);
  undo_.clear();
  core_->RemoveObserver(this);
}

ConfigDocument::FileChooser& ConfigDocument::Chooser() {
  // Static, so a replacement set by tests stays in force for the rest of the process; the open
  // dialog gets no title of its own.
  static FileChooser chooser = [](QWidget* parent, bool save, const QString& filter, const QString& start) {
    return save ? QFileDialog::getSaveFileName(parent, Text("cfged.SaveAsTitle"), start, filter)
                : QFileDialog::getOpenFileName(parent, QString(), start, filter);
  };
  return chooser;
}

bool ConfigDocument::OnNewDocument() {
  CZEPTSDoc::OnNewDocument();
  core_->OnNewDocument();
  // Runs after the core has emptied itself, so ResetUndo reads the fresh document's modified flag.
  ResetUndo();
  return true;
}

bool ConfigDocument::OnOpenDocument(const QString& path) {
  try {
    // Only FileFormatError is caught; any other exception leaves this method.
    LoadConfigFile(*core_, Ss(path));
  } catch (const FileFormatError& error) {
    ShowProgramMessage(Qs(LoadFailureMessage(error)), mb::kIconStop);
    return false;
  }
  ResetUndo();
  SetModifiedFlag(false);
  return true;
}

void ConfigDocument::SaveStateForReopen() {
  // A full snapshot, in the same byte form the file uses, that the restore below reads back.
  savedBytes_ = WriteConfigBytes(*core_);
  savedPath_ = core_->PathName();
  savedReadOnly_ = core_->IsReadOnly();
  savedModified_ = core_->IsModified();
}

void ConfigDocument::RestoreStateAfterFailedOpen() {
  // A file that cannot be read leaves the document as it was before.
  core_->DeleteContents();
  try {
    ReadConfigBytes(*core_, savedBytes_);
  } catch (const FileFormatError&) {
    core_->DeleteContents();
  }
  core_->SetPathName(savedPath_);
  core_->SetReadOnly(savedReadOnly_);
  core_->SetModifiedFlag(savedModified_);
  savedBytes_.clear();
  // The DocumentOpened hint comes back through OnConfigDocUpdate, which renews the path and resets
  // the history.
  core_->UpdateAllViews(UpdateHint::DocumentOpened);
}

bool ConfigDocument::SaveModified() {
  // Yes saves, No closes without saving (true), Cancel stops the close (false).
  if (!core_->IsModified()) return true;
  const QString text = Qs(Substitute(LoadString("cfged.SaveModified"), {Ss(Title())}));
  const int answer = ShowProgramMessage(text, mb::kYesNoCancel | mb::kIconExclamation);
  if (answer == id::kCancel) return false;
  if (answer == id::kNo) return true;
  return DoFileSave();
}

bool ConfigDocument::DoFileSave() {
  if (core_->PathName().empty() || core_->IsReadOnly()) return DoSaveAs();
  return SaveTo(Qs(core_->PathName()));
}

bool ConfigDocument::DoSaveAs() {
  // The filter text holds two filters joined by ";;": for "A;;B" section 0 is "A" (configurations)
  // and section 1 is "B" (libraries).
  const QString filter = library_ ? Qs(LoadString("cfged.OpenFilter")).section(QStringLiteral(";;"), 1, 1)
                                  : Qs(LoadString("cfged.OpenFilter")).section(QStringLiteral(";;"), 0, 0);
  const QString start = core_->PathName().empty() ? Title() : Qs(core_->PathName());
  QString path = Chooser()(nullptr, true, filter, start);
  if (path.isEmpty()) return false;
  // Compared without case: "plan.ZEP" is kept, "plan" becomes "plan.zep".
  if (!path.endsWith(Extension(), Qt::CaseInsensitive)) path += Extension();
  return SaveTo(path);
}

bool ConfigDocument::SaveTo(const QString& path) {
  // The file holds Windows-1252: say which texts lose characters before they turn into "?".
  if (const std::string warning = UnmappableTextsWarning(*core_); !warning.empty())
    ShowProgramMessage(Qs(warning), mb::kOk | mb::kIconExclamation);
  try {
    SaveConfigFile(*core_, Ss(QFileInfo(path).absoluteFilePath()));
  } catch (const FileFormatError& error) {
    ShowProgramMessage(Qs(SaveFailureMessage(error)), mb::kIconStop);
    return false;
  }
  SetPathName(Qs(core_->PathName()));
  // Marks the current undo index as the saved state; undoing back to it later clears the modified
  // mark through the constructor's lambda.
  undo_.setClean();
  emit CaptionChanged();
  return true;
}

void ConfigDocument::ResetUndo() {
  // Read before clearing, because the blocked clear() would otherwise feed the flag through the
  // lambda. With resetClean no index is ever clean, so every later undo or redo keeps the document
  // modified.
  const bool modified = core_->IsModified();
  {
    const QSignalBlocker block(undo_);
    undo_.clear();
    // A document changed outside the history has no clean state to come back to.
    if (modified) undo_.resetClean();
  }
  core_->SetModifiedFlag(modified);
}

QString ConfigDocument::Title() const {
  const std::string& path = core_->PathName();
  if (path.empty()) return Text("cfged.Untitled") + Extension();
  return QFileInfo(Qs(path)).fileName();
}

QString ConfigDocument::PaneCaption() const {
  QString caption = Qs(Substitute(LoadString(library_ ? "cfged.LibraryCaption" : "cfged.ConfigurationCaption"),
                                  {Ss(Title())}));
  if (core_->IsModified()) caption += QLatin1Char('*');
  if (core_->IsReadOnly()) caption += Text("cfged.ReadOnlySuffix");
  return caption;
}

void ConfigDocument::OnConfigDocUpdate(CAbstractConfigDoc& doc, UpdateHint hint, const CConfigItem* item) {
  (void)doc;
  (void)item;
  // Other hints leave path and history alone.
  if (hint == UpdateHint::DocumentOpened) {
    SetPathName(Qs(core_->PathName()));
    ResetUndo();
  }
}

void ConfigDocument::OnModifiedChanged(CAbstractConfigDoc& doc, bool modified) {
  (void)doc;
  // Mirrors the core's flag onto the wrapper and tells the pane to rebuild its caption.
  SetModifiedFlag(modified);
  emit CaptionChanged();
}

}  // namespace zep::gui
