/*
 * The application object. InitInstance reads settings and the command line, registers the document
 * templates and builds the main frame. It then opens a document, settles the working mode, asks
 * for that mode's password and starts the device link; if any step fails, the frame is torn down.
 * OpenDocumentFile is the single path for opening or creating documents. Template 0 holds the
 * configuration and template 1 the library.
 */
#include "gui/app/ZepToolsApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWhatsThis>

#include "app/AppMode.h"
#include "archive/ArchiveWriter.h"
#include "app/AppStrings.h"
#include "gui/app/CommandIds.h"
#include "gui/widgets/GuiText.h"
#include "gui/app/InitView.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ModeDlg.h"
#include "gui/app/PasswordDlg.h"
#include "app/Passwords.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "gui/app/Themes.h"
#include "app/ValueFormat.h"
#include "gui/app/AppFeatures.h"
#include "gui/app/AppLink.h"
#include "gui/help/HelpKeys.h"

namespace zep::gui {
namespace {

constexpr const char* kGeneral = "General Settings";
constexpr int kShortNameLimit = 30;

// The constructor sets this and only the destructor of the same object clears it, so Instance() is
// null before construction and after destruction.
CZEPTOOLSApp* g_app = nullptr;

bool CanReadFile(const QString& path) {
  if (path.isEmpty()) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

// Restores the re-entry flag however an open ends.
class ReentryGuard {
 public:
  // Sets the flag on entry and clears it on every way out of the scope, early returns included.
  explicit ReentryGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~ReentryGuard() { flag_ = false; }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

CZEPTOOLSApp::CZEPTOOLSApp() { g_app = this; }

// The timer stops first so that no tick runs during teardown.
CZEPTOOLSApp::~CZEPTOOLSApp() {
  dispatcher_.StopTimer();
  if (link_) link_->Stop();
  delete frame_.data();
  archiveWriter_.reset();  // finishes what is being written
  if (g_app == this) g_app = nullptr;
}

CZEPTOOLSApp* CZEPTOOLSApp::Instance() { return g_app; }

// The mode callback reads appMode_ live, so each template's strings follow later mode changes. A
// template without a factory gets a plain CZEPTSDoc. The static_assert keeps the factory list as
// long as the template list.
void CZEPTOOLSApp::RegisterTemplates() {
  auto mode = [this] { return appMode_; };
  const auto& factories = InstalledAppFeatures().documents;
  static_assert(std::tuple_size_v<std::decay_t<decltype(factories)>> == kDocTemplates.size());
  for (size_t i = 0; i < kDocTemplates.size(); ++i)
    templates_.push_back(std::make_unique<CZEPTSDocTemplate>(
        kDocTemplates[i], factories[i] ? factories[i] : [] { return std::make_unique<CZEPTSDoc>(); }, mode));
}

CZEPTSDocTemplate* CZEPTOOLSApp::Template(int index) const {
  return index >= 0 && index < static_cast<int>(templates_.size()) ? templates_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

CZEPTSDocTemplate* CZEPTOOLSApp::FirstTemplateOf(int mode) const {
  for (const auto& t : templates_)
    if (t->Mode() == mode) return t.get();
  return nullptr;
}

bool CZEPTOOLSApp::InitInstance(const QStringList& arguments) {
  SetSettingsRoot("Velmor", "ZEPTOOLS 2.0");
  LoadUserLanguage();
  commandLine_ = ParseCommandLine(arguments);
  archiveLocation_ = ResolveArchiveLocation();
  // Register and unregister runs skip loading the theme here and storing it in ExitInstance.
  const bool registering = commandLine_.shell == CommandLineInfo::kAppRegister ||
                           commandLine_.shell == CommandLineInfo::kAppUnregister;
  if (!registering) LoadThemeSetting();
  RegisterTemplates();
  InstallHelpKeys();
  // Print requests and registration runs end here with false, before any window exists.
  if (commandLine_.shell == CommandLineInfo::kFilePrint || commandLine_.shell == CommandLineInfo::kFilePrintTo)
    return false;
  // File types and icons are installed with the program (desktop file, MIME package): nothing to
  // register at run time.
  if (registering) return false;

  frame_ = new CMainFrame(*this);
  const SpawnResult spawn = EvaluateSpawnArgument(arguments, commandLine_);
  if (spawn.mode != kModeNone) appMode_ = spawn.mode;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frame_->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    frame_->move(r.topLeft());
  }

  // Closes and deletes the frame and always yields false, so each failed step can simply return
  // abandon().
  auto abandon = [this] {
    if (frame_) {
      frame_->close();
      delete frame_.data();
    }
    return false;
  };

  // Opening a file from the command line succeeds when a document comes back. Otherwise a new
  // document is made, and success is read from viewMode_, which CreateViewsFor sets.
  const bool shellDone = commandLine_.shell == CommandLineInfo::kFileOpen
                             ? OpenDocumentFile(commandLine_.fileName) != nullptr
                             : (OnFileNew(), viewMode_ >= 0);
  if (!shellDone) return abandon();

  frame_->ActivateFrame();
  // The mode dialog appears only while no mode is set.
  if (appMode_ == kModeNone && !ChooseMode()) return abandon();
  if (!AskModePassword()) return abandon();
  if (appMode_ == kModeDeviceConfiguration) ReopenLastFiles();

  // The link's worker and the one-second application timer start together.
  if (const auto& createLink = InstalledAppFeatures().createLink) link_ = createLink(*this);
  // Start-up fails unless a link was created and started, and the dispatcher timer is running
  // afterwards.
  if (!link_ || !link_->Start() || !dispatcher_.TimerActive()) return abandon();
  frame_->AddCommandTarget(link_.get());
  frame_->InstallAccelerators(ModeAcceleratorTable(appMode_));
  return true;
}

// Cancel returns false. Otherwise the choice is stored for the next start and an empty document of
// the mode's first template is opened.
bool CZEPTOOLSApp::ChooseMode() {
  CModeDlg dialog(ModeDialogInitialChoice(), frame_);
  if (dialog.exec() != QDialog::Accepted) return false;
  const int mode = dialog.SelectedMode();
  StoreModeDialogChoice(mode);
  appMode_ = mode;
  return OpenDocumentFile(*FirstTemplateOf(mode), QString()) != nullptr;
}

// With no stored password there is no prompt. Otherwise only OK, which is enabled only by the
// right text, lets the start go on.
bool CZEPTOOLSApp::AskModePassword() {
  if (GetStoredModePassword(appMode_).empty()) return true;
  CPasswordDlg dialog(CPasswordDlg::kModePassword, appMode_, frame_);
  return dialog.exec() == id::kOk;
}

// Any remembered path that can no longer be read, or that fails to reopen, is erased from the
// settings. With no user file remembered, the library falls back to the machine-wide default.
void CZEPTOOLSApp::ReopenLastFiles() {
  QString config = Qs(GetSettingText(kGeneral, "Last Opened Configuration File"));
  if (!config.isEmpty() && !CanReadFile(config)) {
    // A file that is gone since the last run is forgotten.
    WriteSettingText(kGeneral, "Last Opened Configuration File", "");
    config.clear();
  }
  if (!config.isEmpty() && !ReopenInto(*templates_[0], config))
    WriteSettingText(kGeneral, "Last Opened Configuration File", "");

  QString library = Qs(GetSettingText(kGeneral, "Last Opened Library File"));
  if (!library.isEmpty() && !CanReadFile(library)) {
    WriteSettingText(kGeneral, "Last Opened Library File", "");
    library.clear();
  }
  if (library.isEmpty()) library = Qs(GetMachineSettingText(kGeneral, "Default Library File"));
  if (!library.isEmpty() && !ReopenInto(*templates_[1], library))
    WriteSettingText(kGeneral, "Last Opened Library File", "");
}

// A template whose document already has a path counts as done and is left alone. After a real
// open, the mode's views hear DocumentOpened, and then the document's own views get a plain
// update.
bool CZEPTOOLSApp::ReopenInto(CZEPTSDocTemplate& docTemplate, const QString& path) {
  CZEPTSDoc* existing = docTemplate.Document();
  if (existing && !existing->PathName().isEmpty()) return true;
  CZEPTSDoc* doc = OpenDocumentFile(docTemplate, path);
  if (!doc) return false;
  BroadcastUpdate(UpdateHint::DocumentOpened, doc);
  doc->UpdateAllViews(nullptr, UpdateHint::None);
  return true;
}

CZEPTSDoc* CZEPTOOLSApp::OpenDocumentFile(const QString& path) {
  // A file of no known type goes to the first template, which opens it or refuses it.
  const int index = TemplateIndexOfFile(Ss(path));
  return OpenDocumentFile(*templates_[index < 0 ? 0 : static_cast<size_t>(index)], path);
}

// The file checks run before any document is touched, and an existing document may veto the open
// through SaveModified. The views get their initial update only once the open or new document has
// succeeded.
CZEPTSDoc* CZEPTOOLSApp::OpenDocumentFile(CZEPTSDocTemplate& docTemplate, const QString& path) {
  // A nested call during an open, or a call without a frame, gives null.
  if (opening_ || !frame_) return nullptr;
  ReentryGuard guard(opening_);

  if (!path.isEmpty()) {
    // Once a mode is set, a file belonging to another mode's template is refused. While no mode is
    // set, the first file opened fixes the mode.
    if (appMode_ != kModeNone && appMode_ != docTemplate.Mode()) {
      ShowProgramMessage(str::kCannotOpenFile, mb::kIconStop);
      return nullptr;
    }
    const QFileInfo info(path);
    const std::string shortName = ShortFileName(Ss(path), kShortNameLimit);
    if (!info.exists()) {
      ShowProgramMessage(Qs(Substitute(LoadString(str::kFileNotFound), {shortName})), mb::kIconStop);
      return nullptr;
    }
    if (info.size() == 0) {
      ShowProgramMessage(Qs(Substitute(LoadString(str::kFileWithoutData), {shortName})), mb::kIconExclamation);
      return nullptr;
    }
    if (appMode_ == kModeNone) appMode_ = docTemplate.Mode();
  } else {
    appMode_ = ModeForNewDocument(appMode_);
  }

  CZEPTSDoc* doc = docTemplate.Document();
  if (doc) {
    if (!doc->SaveModified()) return nullptr;
  } else {
    doc = docTemplate.CreateDocument();
  }
  if (!doc) {
    ShowProgramMessage(Text("gui.DocumentCreationFailed"), mb::kIconStop);
    return nullptr;
  }

  // Views are rebuilt only when the mode differs from the one they were built for.
  const bool newView = viewMode_ != appMode_;
  if (newView) CreateViewsFor(docTemplate, doc);

  if (!path.isEmpty()) {
    // The wait cursor is restored before the result is checked, so a failed open does not leave it
    // on. The saved state lets a failed open be undone.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    doc->SaveStateForReopen();
    const bool opened = doc->OnOpenDocument(path);
    QGuiApplication::restoreOverrideCursor();
    if (!opened) {
      doc->RestoreStateAfterFailedOpen();
      return nullptr;
    }
    doc->SetPathName(QFileInfo(path).absoluteFilePath());
    doc->SetModifiedFlag(false);
  } else if (!doc->OnNewDocument()) {
    return nullptr;
  }

  if (newView) frame_->SetTitleAndMenu(appMode_);
  // The central view, if it is a ZEPTSView, and every ZEPTSView inside it get their initial
  // update.
  if (QWidget* area = frame_->View()) {
    std::vector<ZEPTSView*> views;
    if (auto* v = qobject_cast<ZEPTSView*>(area)) views.push_back(v);
    for (ZEPTSView* v : area->findChildren<ZEPTSView*>()) views.push_back(v);
    for (ZEPTSView* v : views) v->OnInitialUpdate();
  }
  frame_->ActivateFrame();
  if (appMode_ == kModeDeviceConfiguration) BroadcastUpdate(UpdateHint::DocumentOpened, doc);
  return doc;
}

// `doc` is a reference because, with no mode set, the template's document is deleted and replaced
// by a placeholder document shown in the start view.
void CZEPTOOLSApp::CreateViewsFor(CZEPTSDocTemplate& docTemplate, CZEPTSDoc*& doc) {
  viewMode_ = appMode_;
  if (appMode_ == kModeNone) {
    // No mode yet: an empty document with the placeholder view.
    docTemplate.DeleteDocument();
    placeholderDoc_ = std::make_unique<CZEPTSDoc>();
    doc = placeholderDoc_.get();
    auto* view = new CInitView;
    view->AttachDocument(doc);
    frame_->SetView(view);
    return;
  }
  // In Device Configuration mode, every other template of that mode gets an empty document too, so
  // the views built next find all of them.
  if (appMode_ == kModeDeviceConfiguration) {
    // The configuration and the library always exist together.
    for (const auto& t : templates_)
      if (t->Mode() == kModeDeviceConfiguration && t.get() != &docTemplate && !t->Document()) t->CreateDocument()->OnNewDocument();
  }
  if (const auto& createViews = InstalledAppFeatures().createViews) createViews(*frame_, appMode_, doc);
  placeholderDoc_.reset();
}

void CZEPTOOLSApp::OnFileNew() {
  appMode_ = ModeForNewDocument(appMode_);
  CZEPTSDocTemplate* t = appMode_ == kModeNone ? templates_.front().get() : FirstTemplateOf(appMode_);
  if (t) OpenDocumentFile(*t, QString());
}

// Nothing is sent before a mode is set. After that, every document of the current mode updates all
// its views.
void CZEPTOOLSApp::BroadcastUpdate(UpdateHint hint, const HintSubject& subject) {
  if (appMode_ == kModeNone) return;
  for (const auto& t : templates_)
    if (t->Mode() == appMode_ && t->Document()) t->Document()->UpdateAllViews(nullptr, hint, subject);
}

// The link is disconnected before the documents are asked, even if the close is then refused.
// Either document may cancel; when neither does, both modified flags are cleared so no later close
// asks again.
bool CZEPTOOLSApp::CanCloseFrame() {
  if (link_) link_->Disconnect();
  if (appMode_ == kModeDeviceConfiguration) {
    CZEPTSDoc* config = templates_[0]->Document();
    CZEPTSDoc* library = templates_[1]->Document();
    if (config && !config->CanCloseFrame()) return false;
    if (library && !library->CanCloseFrame()) return false;
    if (config) config->SetModifiedFlag(false);
    if (library) library->SetModifiedFlag(false);
  }
  return true;
}

void CZEPTOOLSApp::EndOnSignal() {
  if (link_ && !link_->IsDisconnected()) link_->Disconnect();
  // exit, not quit: it also leaves the loop of an open dialog.
  QCoreApplication::exit(0);
}

std::string AppArchiveLocation() {
  const CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  return app ? app->ArchiveLocation() : ResolveArchiveLocation();
}

// Dropping the writer finishes the pending writes at the old place. The next ArchiveWrites call
// creates a writer at the new location.
void CZEPTOOLSApp::SetArchiveLocation(std::string location) {
  archiveWriter_.reset();
  archiveLocation_ = std::move(location);
}

ArchiveWriter& CZEPTOOLSApp::ArchiveWrites() {
  if (!archiveWriter_) archiveWriter_ = std::make_unique<ArchiveWriter>(archiveLocation_);
  return *archiveWriter_;
}

// Stops the timer and the link as the destructor does, and stores the theme unless this was a
// register or unregister run.
void CZEPTOOLSApp::ExitInstance() {
  dispatcher_.StopTimer();
  if (link_) {
    if (!link_->IsDisconnected()) link_->Disconnect();
    link_->Stop();
  }
  if (commandLine_.shell != CommandLineInfo::kAppRegister && commandLine_.shell != CommandLineInfo::kAppUnregister)
    StoreThemeSetting();
}

// True marks a command as handled here. Only the start-up screen item also sets its check mark.
bool CZEPTOOLSApp::OnUpdateCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::kFileNew:
    case cmd::kHelpFinder:
    case cmd::kHelp:
    case cmd::kContextHelp:
    case cmd::kDefaultHelp:
      return true;
    case cmd::kShowStartupScreen:
      state.checked = ShowStartupScreenChecked();
      return true;
    default:
      return false;
  }
}

bool CZEPTOOLSApp::OnCommand(int id) {
  switch (id) {
    case cmd::kFileNew:
      OnFileNew();
      return true;
    case cmd::kShowStartupScreen:
      ToggleShowStartupScreen(appMode_);
      return true;
    case cmd::kHelpFinder:
    case cmd::kHelp:
    case cmd::kDefaultHelp:
      ShowHelpFor(QApplication::focusWidget() ? QApplication::focusWidget() : frame_.data());
      return true;
    case cmd::kContextHelp:
      QWhatsThis::enterWhatsThisMode();
      return true;
    default:
      return false;
  }
}

}  // namespace zep::gui
