/*
 * Builds the firmware wizard's file page, which extends the file selection page with a label
 * describing the chosen image, the licence text and an agree box. Edits to the file name refresh
 * the label, and toggling the box refreshes the wizard buttons. Next stays disabled, and NextPage
 * stays on this page, until the box is checked. Moving on to the transfer page also requires
 * CheckFirmwareFile to report no problem.
 */
#include "gui/firmware/FirmwarePage2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareImageInfo.h"
#include "firmware/FirmwareStrings.h"

namespace zep::gui {
namespace {

constexpr int kInitialStepsPage = 202;
constexpr int kTransferPage = 179;

// Every line gets a CR LF ending, whatever the file used: trailing CR and LF are stripped and CR
// LF appended, so "a\n" and "a\r\n" both become "a\r\n". The text is only written when the file
// opens.
bool ReadLines(const QString& path, QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QString lines;
  while (!file.atEnd()) {
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    lines += line + QStringLiteral("\r\n");
  }
  text = lines;
  return true;
}

}  // namespace

QString LoadLicenceText() {
  const QString dir = QCoreApplication::applicationDirPath();
  QString text;
  const QStringList places{dir + QStringLiteral("/license.txt"), dir + QStringLiteral("/../share/zeptools/license.txt"),
                           QStringLiteral(":/text/license.txt")};
  // The first place that opens wins; when none opens, the result is empty.
  for (const QString& path : places)
    if (ReadLines(path, text)) return text;
  return {};
}

QString DescribeFirmwareFile(const QString& path) {
  const FirmwareImageInfo info = DescribeFirmwareImage(Ss(path));
  if (!info.readable) return {};
  // Type codes other than the image and loader codes are described as unknown rather than refused.
  const char* kind = info.typeCode == kFirmwareImageCode     ? "firmware.KindImage"
                     : info.typeCode == kBootLoaderImageCode ? "firmware.KindLoader"
                                                             : "firmware.KindUnknown";
  std::string text = Substitute(LoadString("firmware.FileInfo"),
                                {Ss(QFileInfo(path).fileName()), std::to_string(info.size), LoadString(kind)});
  if (!info.version.empty()) text += Substitute(LoadString("firmware.FileVersion"), {info.version});
  return Qs(text);
}

CFirmwarePage2::CFirmwarePage2(QWidget* parent) : CFileSelectionPage(kTemplate, parent) {
  Configure({kInitialStepsPage, kTransferPage, true, false, false, {3, 4}, str::kOnlyBinaryFiles, {}});
  info_ = new QLabel(this);
  info_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  info_->setAccessibleName(Text("firmware.FileInfoName"));
  licence_ = new QPlainTextEdit(this);
  licence_->setReadOnly(true);
  licence_->setAccessibleName(Text("firmware.LicenceName"));
  agree_ = new QCheckBox(Text("firmware.Agree"), this);
  agree_->setAccessibleName(AccessibleText(agree_->text()));
  connect(agree_, &QCheckBox::toggled, this, [this] { UpdateWizardButtons(); });
  connect(FileNameEdit(), &QLineEdit::textChanged, this, &CFirmwarePage2::ShowFileInfo);

  QVBoxLayout* layout = PageLayout();
  // Below the file name, in place of the stretch the file page ends with.
  delete layout->takeAt(layout->count() - 1);
  layout->addWidget(info_);
  // A stretch factor of 1 gives the licence box the height the removed stretch used to take.
  layout->addWidget(licence_, 1);
  layout->addWidget(agree_);
}

bool CFirmwarePage2::CanGoNext() const { return agree_->isChecked() && CFileSelectionPage::CanGoNext(); }

void CFirmwarePage2::OnActivate() {
  // Agreement is asked for again on every visit. The licence is read only while the box is still
  // empty, which normally means the first visit.
  agree_->setChecked(false);
  if (licence_->toPlainText().isEmpty()) licence_->setPlainText(LoadLicenceText());
  ShowFileInfo();
  UpdateWizardButtons();
}

void CFirmwarePage2::ShowFileInfo() { info_->setText(DescribeFirmwareFile(FileNameText())); }

int CFirmwarePage2::NextPage() {
  // Returning kTemplate keeps the wizard on this page.
  if (!agree_->isChecked()) return kTemplate;
  const int next = CFileSelectionPage::NextPage();
  // Any other page the base class chooses passes through unchecked; only the step to the transfer
  // page is checked.
  if (next != kTransferPage) return next;
  // Also what the transfer needs of the file: a readable regular file of a known kind.
  if (const std::string problem = CheckFirmwareFile(Ss(FilePath())); !problem.empty()) {
    ShowProgramMessage(Qs(problem), mb::kOk | mb::kIconStop);
    return kTemplate;
  }
  return next;
}

}  // namespace zep::gui
