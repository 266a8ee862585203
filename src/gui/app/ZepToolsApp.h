#pragma once
// The application object: start-up in its order, the working mode, the document templates, the
// mode-independent commands, the one-second application timer and shutdown.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/CommandLine.h"
#include "gui/app/CommandTarget.h"
#include "gui/app/ZEPTSDocTemplate.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/QtDispatcher.h"

namespace zep {
class ArchiveWriter;
}

namespace zep::gui {

class AppLink;

class CZEPTOOLSApp : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  CZEPTOOLSApp();
  ~CZEPTOOLSApp() override;
  static CZEPTOOLSApp* Instance();

  // Start-up; false ends the process (no message).
  bool InitInstance(const QStringList& arguments);
  void ExitInstance();
  // SIGINT, SIGTERM, SIGHUP: ends the running device action (the meter is let go: measurement
  // restarted, remote control off), then leaves every event loop.
  void EndOnSignal();

  int Mode() const { return appMode_; }
  CMainFrame* Frame() const { return frame_; }
  const CommandLineInfo& CommandLine() const { return commandLine_; }
  QtDispatcher& Dispatcher() { return dispatcher_; }
  GuiPrompts& Prompts() { return prompts_; }
  AppLink* Link() const { return link_.get(); }

  // The measurement archive every window uses, resolved once at start.
  const std::string& ArchiveLocation() const { return archiveLocation_; }
  // Moves the window to another archive (tests); what was being written there is finished first.
  void SetArchiveLocation(std::string location);
  // Every write of a window to the archive goes through this writer, off the window's thread.
  ArchiveWriter& ArchiveWrites();

  // Templates in registration order: 0 configuration, 1 library, 2 read-out.
  CZEPTSDocTemplate* Template(int index) const;
  // The first template of `mode`, or none.
  CZEPTSDocTemplate* FirstTemplateOf(int mode) const;
  // Opens `path` (or a new document when it is empty) through a template; none on failure.
  CZEPTSDoc* OpenDocumentFile(CZEPTSDocTemplate& docTemplate, const QString& path);
  // Opens a file through the template that takes its type (the shell, dropped files).
  CZEPTSDoc* OpenDocumentFile(const QString& path);
  void OnFileNew();

  // Update-all-views with `hint` on every document of the current mode.
  void BroadcastUpdate(UpdateHint hint, const HintSubject& subject = {});

  // Called by the frame when it is asked to close; false keeps it open.
  bool CanCloseFrame();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  void RegisterTemplates();
  bool ChooseMode();
  bool AskModePassword();
  void ReopenLastFiles();
  bool ReopenInto(CZEPTSDocTemplate& docTemplate, const QString& path);
  void CreateViewsFor(CZEPTSDocTemplate& docTemplate, CZEPTSDoc*& doc);

  int appMode_ = 0;
  CommandLineInfo commandLine_;
  std::vector<std::unique_ptr<CZEPTSDocTemplate>> templates_;
  std::unique_ptr<CZEPTSDoc> placeholderDoc_;
  QPointer<CMainFrame> frame_;
  QtDispatcher dispatcher_;
  GuiPrompts prompts_;
  std::unique_ptr<AppLink> link_;
  std::string archiveLocation_;
  std::unique_ptr<ArchiveWriter> archiveWriter_;
  bool opening_ = false;
  int viewMode_ = -1;  // the mode whose views the frame shows; -1 none yet
};

// The archive of the running program; resolved here when none runs (a window tested alone).
std::string AppArchiveLocation();

}  // namespace zep::gui
