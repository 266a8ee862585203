#pragma once
// The status bar: message pane, progress bar, connection picture, connection text.
#include <QStatusBar>

class QLabel;
class QProgressBar;
class QTimer;

namespace zep::gui {

// Connection states as the status bar shows them.
enum class ConnectionDisplay { Searching = 0, Connecting = 1, Connected = 2, Disconnected = 3 };

class MainStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit MainStatusBar(QWidget* parent = nullptr);

  void ShowConnectionState(ConnectionDisplay state);
  void ShowStatusMessage(const QString& text);
  void ShowIdleMessage();
  void SetProgress(int percent);
  void SetFailedCommand(bool on, const QString& text);
  // The outcome of a finished run, shown for `ms` milliseconds or until the next command is shown.
  void ShowResult(const QString& text, int ms);
  // A menu prompt; an empty prompt brings back the message that was there before.
  void ShowPrompt(const QString& prompt);

  // What the panes show now (for the tests and for screenshots).
  QString MessagePaneText() const;
  QString ConnectionText() const;
  bool ConnectedPictureShown() const;
  int Progress() const;

 private:
  void Repaint();

  QLabel* message_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* connectedPicture_ = nullptr;
  QLabel* disconnectedPicture_ = nullptr;
  QLabel* connectionText_ = nullptr;
  QString text_;
  QString prompt_;
  bool failed_ = false;
  QString failedText_;
  QString result_;
  QTimer* resultTimer_ = nullptr;
};

// Says in the frame's status bar, for a while, that the file the user saved was written.
void ShowSavedInStatusBar(const QString& path);

}  // namespace zep::gui
