// The firmware update wizard against the simulated boot loader on a pseudo-terminal.
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "support/BusyCores.h"
#include "gui/app/CommandIds.h"
#include "gui/firmware/FirmwareCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "gui/app/QtDispatcher.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/firmware/FirmwarePage2.h"
#include "gui/firmware/FirmwarePage3.h"
#include "gui/firmware/FirmwareWizard.h"
#include "link/CommParameters.h"
#include "gui/link/DeviceLink.h"
#include "gui/widgets/GenericWizardDlg.h"

using namespace zep;
using namespace zep::gui;

using test::UseFixedPort;

namespace {

// Upper bound for the QTRY waits on the whole transfer. The wait ends as soon as its condition
// holds.
constexpr int kTransferTimeoutMs = 90000;

// Image bytes that never end in the padding byte, with a version text inside.
QByteArray MakeImage(int size) {
  QByteArray image(size, '\0');
  for (int i = 0; i < size; ++i) image[i] = static_cast<char>((i * 13 + 5) % 251);
  image.replace(100, 11, "ZEP V1.6.2 ");
  return image;
}

// A file that cannot be opened gives an empty array, so comparisons with the expected bytes fail
// instead of aborting.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// loaderWaitSeconds is the only option passed. The transfer page's countdown shows it, for example
// "00:02 min" for 2.
int RunWizard(int loaderWaitSeconds, const std::function<void(CGenericWizardDlg&)>& script) {
  QtDispatcher dispatcher;
  GuiPrompts prompts;
  test::WhenModal<CGenericWizardDlg>(script);
  return RunFirmwareWizard(nullptr, dispatcher, prompts, {loaderWaitSeconds});
}

// Warning, steps, then the file page with `file` chosen and the terms agreed to.
void ToTransfer(CGenericWizardDlg& w, const QString& file) {
  QCOMPARE(w.CurrentPage()->TemplateId(), 542);
  QVERIFY(!w.BackButton()->isEnabled());
  test::Screenshot(w, QStringLiteral("firmware-542-warning"));
  QCOMPARE(test::UnnamedControls(w), QStringList());
  w.NextButton()->click();
  QCOMPARE(w.PageTitle(), QStringLiteral("Initial Steps"));
  test::Screenshot(w, QStringLiteral("firmware-202-steps"));
  w.NextButton()->click();
  auto* page = qobject_cast<CFirmwarePage2*>(w.CurrentPage());
  QVERIFY(page);
  page->SetFileNameText(file);
  // A file name alone does not enable Next.
  QVERIFY(!w.NextButton()->isEnabled());
  page->AgreeBox()->setChecked(true);
  QVERIFY(w.NextButton()->isEnabled());
  test::Screenshot(w, QStringLiteral("firmware-548-file"));
  QCOMPARE(test::UnnamedControls(w), QStringList());
  w.NextButton()->click();
  QCOMPARE(w.CurrentPage()->TemplateId(), 179);
}

// A whole update of `file` through the wizard, Finish included. A failure message is answered,
// so that it shows in `message` instead of blocking the test.
int UpdateToTheEnd(const QString& file, QString& message) {
  test::ModalWatcher watcher;
  watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
    message = static_cast<CMessageDlg*>(m)->Text();
    test::ClickButtonId(m, id::kOk);
  });
  return RunWizard(30, [&](CGenericWizardDlg& w) {
    ToTransfer(w, file);
    QTRY_VERIFY_WITH_TIMEOUT(w.CurrentPage()->TemplateId() == 180 || !message.isEmpty(), kTransferTimeoutMs);
    if (w.CurrentPage()->TemplateId() == 180) w.NextButton()->click();
  });
}

}  // namespace

class FirmwareWizardSimTest : public QObject {
  Q_OBJECT
 private slots:
  void updateReachesTheFinishPage() {
    test::TempSettings settings;
    const QString image = settings.Dir() + QStringLiteral("/received");
    // --save-image makes the simulator write what it received to `image`, which is compared with
    // the sent bytes at the end.
    SimProcess sim({"--bootloader", "--save-image", image.toStdString(), "--program-line-ms", "1"});
    // Points the program at the simulator's pseudo-terminal instead of a searched port.
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/fw.bin");
    const QByteArray bytes = MakeImage(5000);
    test::WriteFile(file, bytes);

    QString info;
    int transferred = 0, programmed = 0;
    test::ModalWatcher watcher;
    QString message;
    watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
      message = static_cast<CMessageDlg*>(m)->Text();
      test::ClickButtonId(m, id::kOk);
    });
    const int result = RunWizard(30, [&](CGenericWizardDlg& w) {
      // Warning, then Initial Steps, then the file page.
      w.NextButton()->click();
      w.NextButton()->click();
      auto* page = qobject_cast<CFirmwarePage2*>(w.CurrentPage());
      QVERIFY(page);
      QVERIFY(page->LicenceText()->toPlainText().startsWith(QStringLiteral("ZEP-Tools and ZEP firmware: terms")));
      // The licence text carries CRLF line ends.
      QVERIFY(LoadLicenceText().contains(QStringLiteral("are kept.\r\n")));
      page->SetFileNameText(file);
      info = page->FileInfo()->text();
      page->AgreeBox()->setChecked(true);
      page->AgreeBox()->setChecked(false);  // unchecking disables Next again
      QVERIFY(!w.NextButton()->isEnabled());
      // The first Back lands on Initial Steps (202) and the second on the warning, where
      // ToTransfer expects to start again with the agreement re-ticked.
      w.BackButton()->click();
      QCOMPARE(w.CurrentPage()->TemplateId(), 202);
      w.BackButton()->click();
      ToTransfer(w, file);
      auto* transfer = qobject_cast<CFirmwarePage3*>(w.CurrentPage());
      QVERIFY(transfer && w.CancelButton()->isEnabled() && !w.NextButton()->isEnabled());
      QTRY_VERIFY_WITH_TIMEOUT(w.CurrentPage()->TemplateId() == 180 || !message.isEmpty(), kTransferTimeoutMs);
      // An empty message means no failure dialog appeared before Finish.
      QCOMPARE(message, QString());
      // Both bars are read on the finish page and must stand at 100.
      transferred = transfer->TransferBar()->value();
      programmed = transfer->ProgrammingBar()->value();
      QCOMPARE(w.PageTitle(), QStringLiteral("Firmware Update Complete"));
      test::Screenshot(w, QStringLiteral("firmware-180-finish"));
      w.NextButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The file info shows the name, the byte count and the version found in the image at offset
    // 100.
    QCOMPARE(info, QStringLiteral("fw.bin: 5000 bytes, firmware image, version V1.6.2"));
    QCOMPARE(transferred, 100);
    QCOMPARE(programmed, 100);
    // The simulator may still be saving the image after Finish, hence the polled comparison.
    QTRY_COMPARE_WITH_TIMEOUT(ReadAll(image), bytes, 5000);
  }

  // On a line at the real rate what the program sends arrives late, as from a real meter.
  void pacedLineDeliversTheImage() {
    test::TempSettings settings;
    const QString image = settings.Dir() + QStringLiteral("/received");
    SimProcess sim({"--bootloader", "--baud-pacing", "--save-image", image.toStdString(), "--program-line-ms", "1"});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/paced.bin");
    // 8 * 1024 + 100 = 8292 bytes, not a multiple of 1024.
    const QByteArray bytes = MakeImage(8 * 1024 + 100);
    test::WriteFile(file, bytes);
    QString message;
    const int result = UpdateToTheEnd(file, message);
    QCOMPARE(message, QString());
    QCOMPARE(result, int(QDialog::Accepted));
    QTRY_COMPARE_WITH_TIMEOUT(ReadAll(image), bytes, 5000);
  }

  // Five updates in a row through the window while other processes keep every core busy: late
  // block answers and a program that is not always running must not break one.
  void fiveUpdatesOnABusyMachine() {
    test::TempSettings settings;
    const QString file = settings.Dir() + QStringLiteral("/paced.bin");
    const QByteArray bytes = MakeImage(16 * 1024);
    test::WriteFile(file, bytes);
    // The core load stays on for all five runs and ends when `busy` goes out of scope.
    test::BusyCores busy;
    // Each run has its own simulator and image file, so one run's result cannot pass for
    // another's. The simulator ends with each pass of the loop.
    for (int run = 1; run <= 5; ++run) {
      const QString image = settings.Dir() + QStringLiteral("/received%1").arg(run);
      SimProcess sim({"--bootloader", "--baud-pacing", "--power-on-after", "0.4", "--save-image",
                      image.toStdString(), "--program-line-ms", "1"});
      UseFixedPort(sim.portPath());
      QString message;
      const int result = UpdateToTheEnd(file, message);
      // The run number goes into the failure text so a failing run can be identified.
      QVERIFY2(message.isEmpty(), qPrintable(QStringLiteral("run %1: %2").arg(run).arg(message)));
      QCOMPARE(result, int(QDialog::Accepted));
      QTRY_COMPARE_WITH_TIMEOUT(ReadAll(image), bytes, 5000);
    }
  }

  void noLoaderGoesBackToTheFilePage() {
    test::TempSettings settings;
    const QString log = settings.Dir() + QStringLiteral("/sim.log");
    // The boot loader never answers. With a wait of 2 seconds the failure comes quickly.
    SimProcess sim({"--bootloader", "--boot-no-answer", "--log", log.toStdString()});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/fw.bin");
    test::WriteFile(file, MakeImage(300));

    QString message;
    QString countdown;
    RunWizard(2, [&](CGenericWizardDlg& w) {
      ToTransfer(w, file);
      auto* transfer = qobject_cast<CFirmwarePage3*>(w.CurrentPage());
      QVERIFY(transfer);
      // The countdown is read as soon as the transfer page opens, before it counts down.
      countdown = transfer->CountdownLabel()->text();
      test::Screenshot(w, QStringLiteral("firmware-179-waiting"));
      // Created after ToTransfer because the message only comes once the wait has run out.
      test::ModalWatcher watcher;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
        message = static_cast<CMessageDlg*>(m)->Text();
        test::ClickButtonId(m, id::kOk);
      });
      // After the failure the wizard goes back to the file page (548) with the agreement cleared.
      QTRY_COMPARE_WITH_TIMEOUT(w.CurrentPage()->TemplateId(), 548, kTransferTimeoutMs);
      QVERIFY(!w.NextButton()->isEnabled());  // the terms are to be agreed to again
      QVERIFY(!transfer->Running());
      w.CancelButton()->click();
    });
    QCOMPARE(countdown, QStringLiteral("00:02 min"));
    QCOMPARE(message, QStringLiteral("No response from the device. Please try again."));
  }

  void cancelDuringTheTransferSendsTheCancelBurst() {
    test::TempSettings settings;
    const QString log = settings.Dir() + QStringLiteral("/sim.log");
    // Every block is answered late (within the handshake's limit), so the transfer takes a while.
    SimProcess sim({"--bootloader", "--boot-delay", "40", "--log", log.toStdString()});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/big.bin");
    // 400 KiB keeps the slow transfer running long enough to cancel in the middle of it.
    test::WriteFile(file, MakeImage(400 * 1024));

    const int result = RunWizard(30, [&](CGenericWizardDlg& w) {
      ToTransfer(w, file);
      auto* transfer = qobject_cast<CFirmwarePage3*>(w.CurrentPage());
      QVERIFY(transfer);
      // Two percent reached means the transfer is under way when Cancel is pressed.
      QTRY_VERIFY_WITH_TIMEOUT(transfer->TransferBar()->value() >= 2, kTransferTimeoutMs);
      QVERIFY(transfer->TransferBar()->isEnabled());
      test::Screenshot(w, QStringLiteral("firmware-179-transfer"));
      QCOMPARE(test::UnnamedControls(w), QStringList());
      // Cancel asks first, saying where the meter is left; No lets the update go on.
      test::ModalWatcher watcher;
      QStringList texts;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
        texts << static_cast<CMessageDlg*>(m)->Text();
        test::ClickButtonId(m, id::kNo);
      });
      w.CancelButton()->click();
      // Seen counts every dialog so far, so it reaches 3 only after the second confirmation and
      // the note that follows it.
      QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), 1, 10000);
      QVERIFY(w.isVisible());
      QVERIFY(transfer->Running());
      // Yes cancels; a note then says what state the meter is in.
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
        texts << static_cast<CMessageDlg*>(m)->Text();
        test::ClickButtonId(m, id::kYes);
      });
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
        texts << static_cast<CMessageDlg*>(m)->Text();
        test::ClickButtonId(m, id::kOk);
      });
      w.CancelButton()->click();
      QTRY_COMPARE_WITH_TIMEOUT(watcher.Seen(), 3, 10000);
      QVERIFY(!transfer->Running());
      QVERIFY2(texts[0].contains(QStringLiteral("boot loader")), qPrintable(texts[0]));
      // The second confirmation repeats the first word for word.
      QCOMPARE(texts[1], texts[0]);
      QVERIFY2(texts[2].startsWith(QStringLiteral("The update was cancelled. The meter is still in its boot loader")),
               qPrintable(texts[2]));
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // The simulator logs the cancel burst it received, and the log may be written after the wizard
    // closes.
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log).contains("transfer cancelled by the sender"), 10000);
  }

  // From the Device menu; after Finish the program offers to connect and shows the new version.
  void menuCommandAndTheVersionAfterwards() {
    test::TempSettings settings;
    // A fixed port path lets the boot loader simulator and, later, the device simulator serve the
    // same line.
    const std::string port = (settings.Dir() + QStringLiteral("/zep-port")).toStdString();
    // Held in an optional so it can be ended in the middle of the test.
    std::optional<SimProcess> loader;
    loader.emplace(std::vector<std::string>{"--bootloader", "--program-line-ms", "1", "--link", port});
    UseFixedPort(port);
    test::StartInMode(2);
    const QString file = settings.Dir() + QStringLiteral("/fw.bin");
    test::WriteFile(file, MakeImage(2000));

    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    std::optional<SimProcess> device;
    QString question, shown;
    test::ModalWatcher watcher;
    // The steps run in a lambda called at once. A failing QVERIFY only returns from that lambda,
    // so the reject below still closes a wizard left open.
    watcher.Expect("zep::gui::CGenericWizardDlg", [&](QWidget* d) {
      auto& w = *static_cast<CGenericWizardDlg*>(d);
      [&] {
        ToTransfer(w, file);
        QTRY_COMPARE_WITH_TIMEOUT(w.CurrentPage()->TemplateId(), 180, kTransferTimeoutMs);
        // The updated unit starts its remote interface on the same line.
        loader.reset();
        device.emplace(std::vector<std::string>{"--profile", "demo", "--firmware", "V1.6.2", "--link", port});
        w.NextButton()->click();
      }();
      if (w.isVisible()) w.reject();
    });
    // The first message after Finish asks to connect and is answered Yes. The second shows the
    // version reported by the device.
    watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
      question = static_cast<CMessageDlg*>(m)->Text();
      test::ClickButtonId(m, id::kYes);
    });
    watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
      shown = static_cast<CMessageDlg*>(m)->Text();
      test::ClickButtonId(m, id::kOk);
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kUpdateFirmware));
    // Done when all three dialogs have been seen, the link is closed again and no modal window
    // remains.
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen() >= 3 && app.Link()->IsDisconnected() && !QApplication::activeModalWidget(),
                             kTransferTimeoutMs);
    QVERIFY(question.startsWith(QStringLiteral("The update is complete.")));
    QCOMPARE(shown, QStringLiteral("The device reports firmware version V1.6.2."));
    // The main window is closed before ExitInstance so the application shuts down in order.
    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(FirmwareWizardSimTest)
#include "FirmwareWizardSimTest.moc"
