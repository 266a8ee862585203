/*
 * Helpers shared by the GUI tests: preparing the program at static initialisation as main() does,
 * timers that answer or force-close modal dialogs, a polling wait, clicking buttons by id or text,
 * writing start-up and port settings, screenshots and a check for controls a screen reader cannot
 * name. ModalWatcher polls the active modal widget every 20 ms, counts each new one once and hands
 * it to the first queued expectation that matches. ModalDeadline, once its limit passes, rejects
 * or closes the active modal every 50 ms from then on. The timers keep firing inside a dialog's
 * nested event loop, which is what lets them reach a dialog that is blocking the test.
 */
#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <QFile>

#include "gui/shell/Startup.h"
#include "app/Settings.h"
#include "link/CommParameters.h"

namespace zep::test {
namespace {

// Every GUI test runs the program as main() wires it.
const bool kPrepared = (gui::PrepareProgram(), true);

}  // namespace

ModalWatcher::ModalWatcher() {
  connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
  timer_.start(20);
}

void ModalWatcher::Expect(const char* className, Action action) { queue_.append({className, std::move(action)}); }

// The "zepTestSeen" property makes each dialog count only once, however many polls see it.
void ModalWatcher::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible() || modal->property("zepTestSeen").toBool()) return;
  modal->setProperty("zepTestSeen", true);
  ++seen_;
  classes_.append(QString::fromLatin1(modal->metaObject()->className()));
  if (queue_.isEmpty()) return;
  const Expectation next = queue_.takeFirst();
  if (next.className.isEmpty() || modal->inherits(next.className.constData())) {
    // Let the dialog finish opening before it is answered.
    QTimer::singleShot(0, modal, [modal, action = next.action] { action(modal); });
  } else {
    // A dialog that does not match leaves the expectation at the front of the queue, so
    // expectations are answered strictly in order; unexpected dialogs are only recorded.
    queue_.prepend(next);
  }
}

ModalDeadline::ModalDeadline(int limitMs) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    expired_ = true;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
    // After the first expiry the timer keeps restarting at 50 ms, so dialogs that open after one
    // is closed get closed too; Expired stays true.
    timer_.start(50);
  });
  timer_.start(limitMs);
}

void PollUntil(std::function<bool()> check, std::function<void(bool)> then, int limitMs) {
  auto* timer = new QTimer(QCoreApplication::instance());  // gone with the application at the latest
  auto left = std::make_shared<int>(limitMs);
  constexpr int kSliceMs = 20;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, left, check = std::move(check), then = std::move(then)] {
    const bool ok = check();
    *left -= kSliceMs;
    if (!ok && *left > 0) return;
    timer->stop();
    // deleteLater, since the timer is still running this slot.
    timer->deleteLater();
    then(ok);
  });
  timer->start(kSliceMs);
}

// Only the first button with a matching id is clicked.
bool ClickButtonId(QWidget* dialog, int id) {
  for (auto* b : dialog->findChildren<QAbstractButton*>())
    if (b->property("buttonId").toInt() == id) {
      b->click();
      return true;
    }
  return false;
}

bool ClickButtonText(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QAbstractButton*>())
    if (b->text().remove(QLatin1Char('&')) == text) {
      b->click();
      return true;
    }
  return false;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void StartInMode(int mode) {
  WriteSettingInt("General Settings", "Default Mode", mode);
  WriteSettingInt("General Settings", "Default Mode Selected", 1);
}

void UseFixedPort(const std::string& path) {
  CommParameters p;
  // The stored parameters are loaded first, so only these three fields change.
  LoadCommParameters(p);
  p.automaticSearch = false;
  p.portName = path;
  p.alwaysShowDialog = false;
  SaveCommParameters(p);
}

QPixmap Screenshot(QWidget& widget, const QString& name, bool* saved) {
  const QPixmap picture = widget.grab();
  const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
  // With no directory set nothing is saved and ok stays true.
  const bool ok = dir.isEmpty() || picture.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
  if (saved) *saved = ok;
  return picture;
}

void SaveScreenshot(QWidget& widget, const QString& name) {
  bool saved = true;
  const QPixmap picture = Screenshot(widget, name, &saved);
  QVERIFY(picture.width() > 50 && picture.height() > 30);
  QVERIFY(saved);
}

QStringList UnnamedControls(QWidget& root, bool reachableOnly) {
  QStringList unnamed;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (reachableOnly && (!w->isVisibleTo(&root) || w->focusPolicy() == Qt::NoFocus)) continue;
    // Only buttons, combo boxes, line edits, item views and plain text edits are checked; each
    // failing control adds its class name, so one class may appear several times.
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w) &&
        !qobject_cast<QAbstractItemView*>(w) && !qobject_cast<QPlainTextEdit*>(w))
      continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    const QString name = a ? a->text(QAccessible::Name) : QString();
    if (name.isEmpty() || name.contains(QLatin1Char('&'))) unnamed << QString::fromLatin1(w->metaObject()->className());
  }
  return unnamed;
}

}  // namespace zep::test
