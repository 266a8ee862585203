/*
 * Runs the main window's status bar: a message pane on the left, then a progress bar, a connected
 * or disconnected picture, and the connection state text. The message pane shows, by priority, a
 * failed command's text, else a menu prompt, else a timed result, else the current status text.
 * Every setter stores its value and calls Repaint, which recomputes that choice. A single-shot
 * timer clears the result when its time runs out. ShowSavedInStatusBar reaches the bar through the
 * application's frame and shows a saved-file result for eight seconds.
 */
#include "gui/app/MainStatusBar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "app/Strings.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/Icons.h"
#include "link/LinkStrings.h"

namespace zep::gui {
namespace {

constexpr int kProgressWidth = 100;
constexpr int kPictureWidth = 27;
constexpr int kPictureHeight = 16;
constexpr int kConnectionTextWidth = 75;
constexpr int kIdleTextId = 57345;
constexpr int kSavedShownMs = 8000;

}  // namespace

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("statusBar"));
  setSizeGripEnabled(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("messagePane"));
  message_->setTextFormat(Qt::PlainText);
  // A minimum width of 1 lets a long message be cut off rather than widen the bar.
  message_->setMinimumWidth(1);
  addWidget(message_, 1);

  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setFixedWidth(kProgressWidth);
  progress_->setMaximumHeight(kPictureHeight + 2);
  progress_->setAccessibleName(Text("gui.StatusProgress"));
  // Drawn only while there is progress to show; its place stays so the panes do not move.
  QSizePolicy keep = progress_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  progress_->setSizePolicy(keep);
  progress_->hide();
  addPermanentWidget(progress_);
  resultTimer_ = new QTimer(this);
  resultTimer_->setSingleShot(true);
  // On timeout the result is cleared and the pane falls back to the status text.
  connect(resultTimer_, &QTimer::timeout, this, [this] {
    result_.clear();
    Repaint();
  });

  auto* pictures = new QWidget(this);
  pictures->setFixedSize(kPictureWidth, kPictureHeight);
  auto* layout = new QHBoxLayout(pictures);
  layout->setContentsMargins(0, 0, 0, 0);
  connectedPicture_ = new QLabel(pictures);
  connectedPicture_->setPixmap(LoadPicture(QStringLiteral("connected"), QSize(kPictureWidth, kPictureHeight)));
  disconnectedPicture_ = new QLabel(pictures);
  disconnectedPicture_->setPixmap(LoadPicture(QStringLiteral("disconnected"), QSize(kPictureWidth, kPictureHeight)));
  layout->addWidget(connectedPicture_);
  layout->addWidget(disconnectedPicture_);
  // Starts with only the disconnected picture visible, and every later state keeps exactly one of
  // the two shown.
  connectedPicture_->hide();
  addPermanentWidget(pictures);

  connectionText_ = new QLabel(this);
  // 75 pixels hold the longest state text in the classic 8-point font; larger fonts get what they need.
  int textWidth = kConnectionTextWidth;
  // The width becomes the largest of 75 and each listed text's advance plus 8 pixels of margin.
  for (int id : {143, 148, 149, 792})
    textWidth = std::max(textWidth, connectionText_->fontMetrics().horizontalAdvance(Text(id)) + 8);
  connectionText_->setFixedWidth(textWidth);
  addPermanentWidget(connectionText_);

  ShowIdleMessage();
  ShowConnectionState(ConnectionDisplay::Disconnected);
}

void MainStatusBar::ShowConnectionState(ConnectionDisplay state) {
  switch (state) {
    case ConnectionDisplay::Searching:
      connectionText_->setText(Text(str::kSearching));
      break;
    case ConnectionDisplay::Connecting: {
      connectionText_->setText(Text(str::kConnecting));
      // Each call swaps the pictures, so the picture blinks while the connect sequence runs.
      const bool connectedWasHidden = connectedPicture_->isHidden();
      connectedPicture_->setHidden(!connectedWasHidden);
      disconnectedPicture_->setHidden(connectedWasHidden);
      break;
    }
    case ConnectionDisplay::Connected:
      connectionText_->setText(Text(str::kConnected));
      connectedPicture_->show();
      disconnectedPicture_->hide();
      break;
    case ConnectionDisplay::Disconnected:
      connectionText_->setText(Text(str::kDisconnected));
      connectedPicture_->hide();
      disconnectedPicture_->show();
      break;
  }
}

void MainStatusBar::ShowStatusMessage(const QString& text) {
  // A command shown ends a result shown before; the idle text that follows a run does not.
  if (text != Text(kIdleTextId)) {
    result_.clear();
    resultTimer_->stop();
  }
  text_ = text;
  // A new status text also drops any menu prompt.
  prompt_.clear();
  Repaint();
}

void MainStatusBar::ShowIdleMessage() { ShowStatusMessage(Text(kIdleTextId)); }

void MainStatusBar::ShowPrompt(const QString& prompt) {
  prompt_ = prompt;
  Repaint();
}

void MainStatusBar::SetProgress(int percent) {
  // Out-of-range values are clamped for display, so 150 shows a full bar; 0 or less hides the bar
  // while keeping its space.
  progress_->setValue(std::clamp(percent, 0, 100));
  progress_->setVisible(percent > 0);
}

void MainStatusBar::ShowResult(const QString& text, int ms) {
  result_ = text;
  // Restarting the timer replaces any earlier result along with its remaining time.
  resultTimer_->start(ms);
  Repaint();
}

void MainStatusBar::SetFailedCommand(bool on, const QString& text) {
  failed_ = on;
  // The text is stored even when turning the state off, but it is shown only while on is true.
  failedText_ = text;
  Repaint();
}

void MainStatusBar::Repaint() {
  // While a failed command is shown, nothing else (menu prompts included) replaces it.
  const QString& now = result_.isEmpty() ? text_ : result_;
  // With a result and a prompt but no failure, the prompt shows; once the prompt clears, the
  // result returns until its timer ends, then the status text.
  const QString& shown = failed_ ? failedText_ : (prompt_.isEmpty() ? now : prompt_);
  // Two leading spaces indent the text from the pane's edge.
  message_->setText(QStringLiteral("  ") + shown);
}

QString MainStatusBar::MessagePaneText() const { return message_->text(); }
QString MainStatusBar::ConnectionText() const { return connectionText_->text(); }
bool MainStatusBar::ConnectedPictureShown() const { return !connectedPicture_->isHidden(); }
int MainStatusBar::Progress() const { return progress_->value(); }

void ShowSavedInStatusBar(const QString& path) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  CMainFrame* frame = app ? app->Frame() : nullptr;
  MainStatusBar* bar = frame ? frame->StatusBar() : nullptr;
  // Does nothing when there is no application, frame or status bar yet.
  if (!bar) return;
  const QFileInfo file(path);
  // The file name and its absolute folder fill the saved-file string's placeholders in that order.
  bar->ShowResult(Qs(Substitute(LoadString("gui.SavedFile"), {Ss(file.fileName()), Ss(file.absolutePath())})),
                  kSavedShownMs);
}

}  // namespace zep::gui
