/*
 * Tests for the password entry dialog and the password edit dialog. Each test makes its own
 * TempSettings, so passwords stored by one test never reach another. The dialogs are driven with
 * typed keys or set texts. A modal exec() is ended by a zero-delay timer that clicks OK or
 * rejects, because exec() blocks until the dialog closes. The tests check the twenty-character
 * limit, OK only on an exact match, acceptance of a legacy stored value, the service variant
 * without a stored hash, and storing, clearing and keeping a mode's password.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/app/EditPasswordDlg.h"
#include "gui/app/PasswordDlg.h"
#include "app/Passwords.h"
#include "app/Prompts.h"
#include "app/Settings.h"

using namespace zep;
using namespace zep::gui;

class PasswordDlgTest : public QObject {
  Q_OBJECT
 private slots:
  // Twenty-one letters are typed, but each of the three fields keeps only the first twenty and
  // masks what it shows.
  void aTwentyFirstCharacterCannotBeTyped() {
    test::TempSettings settings;
    CPasswordDlg enter(CPasswordDlg::kModePassword, 1);
    CEditPasswordDlg edit(1);
    for (QLineEdit* field : {enter.Edit(), edit.PasswordEdit(), edit.ConfirmEdit()}) {
      QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstu"));
      QCOMPARE(field->text(), QStringLiteral("abcdefghijklmnopqrst"));
      QCOMPARE(field->echoMode(), QLineEdit::Password);
    }
  }

  // A prefix, one extra character and a change of case all leave OK disabled, as does an empty
  // field; only "Geheim42" exactly enables it.
  void okOnlyOnTheExactPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("first characters") << QStringLiteral("Geheim") << false;
    QTest::newRow("exact") << QStringLiteral("Geheim42") << true;
    QTest::newRow("one more") << QStringLiteral("Geheim421") << false;
    QTest::newRow("other case") << QStringLiteral("geheim42") << false;
  }
  void okOnlyOnTheExactPassword() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    test::TempSettings settings;
    // The password for mode 2 is stored before the dialog is built; every test here keeps that
    // order.
    QVERIFY(StoreModePassword(2, u"Geheim42"));
    CPasswordDlg dialog(CPasswordDlg::kModePassword, 2);
    QVERIFY(!dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.Edit(), typed);
    QCOMPARE(dialog.OkButton()->isEnabled(), enabled);
  }

  void legacyStoredValueIsAccepted() {
    test::TempSettings settings;
    QVERIFY(WriteSettingTextUnits("General Settings", "Password 1", LegacyScramble(u"Alt99")));
    CPasswordDlg dialog(CPasswordDlg::kModePassword, 1);
    QTest::keyClicks(dialog.Edit(), QStringLiteral("Alt9"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.Edit(), QStringLiteral("9"));
    QVERIFY(dialog.OkButton()->isEnabled());
    // exec() runs its own event loop, so the click is queued with a zero timer and fires inside
    // that loop, which closes the dialog with kOk.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.OkButton()->click(); });
    QCOMPARE(dialog.exec(), id::kOk);
  }

  // No hash is stored for the service variant here, so no typed text enables OK.
  void serviceVariantWithoutStoredHashNeverConfirms() {
    test::TempSettings settings;
    CPasswordDlg dialog(CPasswordDlg::kServicePassword, 1);
    QTest::keyClicks(dialog.Edit(), QStringLiteral("anything"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    // open() shows the dialog without blocking, so the Escape key can be sent to it; the result is
    // then kCancel.
    dialog.open();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), id::kCancel);
  }

  void editPasswordNeedsTwoEqualTexts() {
    test::TempSettings settings;
    CEditPasswordDlg dialog(1);
    // With both fields empty, OK starts enabled: a blank pair is a valid request that removes the
    // password.
    QVERIFY(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.PasswordEdit(), QStringLiteral("abc"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    // "abC" differs from "abc" only in case, yet OK stays disabled.
    QTest::keyClicks(dialog.ConfirmEdit(), QStringLiteral("abC"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.ConfirmEdit()->setText(QStringLiteral("abc"));
    QVERIFY(dialog.OkButton()->isEnabled());
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.OkButton()->click(); });
    QCOMPARE(dialog.exec(), id::kOk);
    // The stored value is checked through PasswordMatches and not by comparing it with the plain
    // text.
    QVERIFY(PasswordMatches(u"abc", GetStoredModePassword(1)));
  }

  void blankFieldsRemoveOnlyTheCurrentModesPassword() {
    test::TempSettings settings;
    QVERIFY(StoreModePassword(1, u"one"));
    QVERIFY(StoreModePassword(2, u"two"));
    CEditPasswordDlg dialog(1);
    // Accepting with both fields blank clears mode 1's password and leaves mode 2's password as it
    // was.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.OkButton()->click(); });
    QCOMPARE(dialog.exec(), id::kOk);
    QVERIFY(GetStoredModePassword(1).empty());
    QVERIFY(PasswordMatches(u"two", GetStoredModePassword(2)));
  }

  void cancelLeavesTheSetting() {
    test::TempSettings settings;
    QVERIFY(StoreModePassword(1, u"one"));
    const auto before = GetStoredModePassword(1);
    CEditPasswordDlg dialog(1);
    dialog.PasswordEdit()->setText(QStringLiteral("new"));
    dialog.ConfirmEdit()->setText(QStringLiteral("new"));
    // Both fields hold the same new text, but rejecting ends with kCancel and the stored value
    // equals the one read before.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    QCOMPARE(dialog.exec(), id::kCancel);
    QVERIFY(GetStoredModePassword(1) == before);
  }
};

QTEST_MAIN(PasswordDlgTest)
#include "PasswordDlgTest.moc"
