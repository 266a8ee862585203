#pragma once
// Helpers of the GUI tests: a private settings folder, and answering modal dialogs as a user would.
#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "support/IsolatedSettings.h"

namespace zep::test {

// Settings of the test's own in a fresh folder for the life of the object (support/IsolatedSettings.h).
class TempSettings {
 public:
  QString Dir() const { return QString::fromStdString(settings_.Dir()); }
  QString MachineFile() const { return QString::fromStdString(settings_.MachineFile()); }

 private:
  IsolatedSettings settings_;
};

// Runs `action` once on the next modal dialog of type T; records what was seen.
class ModalWatcher : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;
  ModalWatcher();
  // Answers the next modal dialog whose class inherits `className` (any when empty).
  void Expect(const char* className, Action action);
  int Seen() const { return seen_; }
  QStringList SeenClasses() const { return classes_; }

 private:
  void Poll();
  struct Expectation {
    QByteArray className;
    Action action;
  };
  QList<Expectation> queue_;
  QTimer timer_;
  int seen_ = 0;
  QStringList classes_;
};

// Past `limit`, closes every modal dialog still open (repeatedly, nested ones too), so that a test
// that waited for a dialog that never came fails on its checks instead of hanging.
class ModalDeadline : public QObject {
 public:
  explicit ModalDeadline(int limitMs = 20000);
  bool Expired() const { return expired_; }

 private:
  QTimer timer_;
  bool expired_ = false;
};

// Runs `check` on the event loop every few milliseconds until it answers true or `limitMs` passed
// (the dialogs stay usable meanwhile); `then` runs once with the outcome.
void PollUntil(std::function<bool()> check, std::function<void(bool)> then, int limitMs = 5000);

// Clicks the button of a dialog whose property "buttonId" is `id`; false when there is none.
bool ClickButtonId(QWidget* dialog, int id);
// Clicks the push button whose text (without "&") is `text`.
bool ClickButtonText(QWidget* dialog, const QString& text);

// Writes a file with the given bytes.
void WriteFile(const QString& path, const QByteArray& bytes);

// Hands the modal dialog that opens next to `script`, once it is open; whatever the script leaves
// open is closed, so that a failed check cannot hang the test. Call it just before the dialog runs.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> script) {
  QTimer::singleShot(0, [script = std::move(script)] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    script(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

// The next start opens in `mode` at once, without the start-up dialog.
void StartInMode(int mode);

// Stores `path` as the port to use, with no search and no settings dialog first.
void UseFixedPort(const std::string& path);

// What `widget` shows. With ZEP_SCREENSHOT_DIR set, it is also saved there as `name`.png, for a look
// by eye; `saved` is false when that failed.
QPixmap Screenshot(QWidget& widget, const QString& name, bool* saved = nullptr);
// The same as a check: the picture shows something and, where asked for, was saved.
void SaveScreenshot(QWidget& widget, const QString& name);

// The controls under `root` a screen reader cannot name: without an accessible name, or with a
// mnemonic "&" left in it. `reachableOnly`: only the visible ones that take the focus.
QStringList UnnamedControls(QWidget& root, bool reachableOnly = true);

}  // namespace zep::test
