/*
 * Sends a report body to the system print dialog, the print preview window or a PDF file the user
 * names. OutputReport warns about an unusable logo, then dispatches on ReportOutput. Print and
 * Preview both end in PaintReport, which lays the body out again on the printer they set up and
 * draws the chosen page range. Pdf goes through ExportPdfTo to WriteReportPdf. The optional
 * `details` flag is shared between the caller's body lambda and a check box in the dialog, so the
 * body reads the current value each time it is laid out. PrintConfiguration and PrintReadout
 * supply the title, body and suggested PDF name for their two reports.
 */
#include "gui/report/ReportPrint.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "gui/widgets/SaveName.h"
#include "gui/app/MainStatusBar.h"
#include "app/Strings.h"
#include "config/ConfigDoc.h"
#include "gui/report/ConfFileTypeSelectionRadioDlg.h"
#include "report/ConfigReport.h"
#include "report/DatasetDetails.h"

namespace zep::gui {

void PaintReport(QPrinter* printer, const std::string& title, const ReportBody& body) {
  // No warning pointer is passed, so a logo too large to use is left out here without a message.
  ReportPainter painter(printer, UsableReportLogo(FindReportLogo(), nullptr));
  CEasyReport report;
  painter.LayOut(report, title, body);
  int first = 0, last = report.PageCount() - 1;
  // The printer's range counts from 1 and the report's pages from 0. For a 5-page report and a
  // range of 7 to 9, first = min(6, 4) = 4 and last = clamp(8, 4, 4) = 4, so only the last page
  // prints. A toPage of 0 keeps last at the final page.
  if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = std::min(printer->fromPage() - 1, last);
    if (printer->toPage() > 0) last = std::clamp(printer->toPage() - 1, first, last);
  }
  painter.Print(report, first, last);
}

namespace {

// The box starts at the option's current value; each caller decides how its changes flow back.
QCheckBox* DetailsBox(bool* details, QWidget* parent) {
  auto* box = new QCheckBox(Text("report.Details"), parent);
  box->setChecked(*details);
  return box;
}

// `details`, when given, is the report's option that a check box in the window switches.
bool Preview(QWidget* parent, const std::string& title, const ReportBody& body, bool* details) {
  QPrinter printer(QPrinter::HighResolution);
  if (!printer.isValid()) {
    ShowProgramMessage(Text("report.PreviewFailed"), mb::kOk | mb::kIconStop);
    return false;
  }
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(TextAfterNewline(str::kPrintPreview));
  // paintRequested fires on every preview refresh, so each refresh lays the report out anew and
  // picks up a switched details flag. The reference captures stay valid because exec runs inside
  // this function.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* target) { PaintReport(target, title, body); });
  // When either the tool bar or the preview widget is not found, the details check box is simply
  // not offered.
  auto* bar = dialog.findChild<QToolBar*>();
  auto* view = dialog.findChild<QPrintPreviewWidget*>();
  if (details && bar && view) {
    QCheckBox* box = DetailsBox(details, bar);
    bar->addSeparator();
    bar->addWidget(box);
    // The shared flag is written before updatePreview re-emits paintRequested, so the new layout
    // reads the new value.
    QObject::connect(box, &QCheckBox::toggled, view, [details, view](bool on) {
      *details = on;
      view->updatePreview();
    });
  }
  dialog.exec();
  // Closing the preview counts as success, whatever the user did in it.
  return true;
}

bool Print(QWidget* parent, const std::string& title, const ReportBody& body, bool* details) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  QCheckBox* box = nullptr;
  if (details) {
    auto* tab = new QWidget(&dialog);
    tab->setWindowTitle(Text("report.OptionsTab"));
    box = DetailsBox(details, tab);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(box);
    layout->addStretch();
    // The extra tab carries only the details box; its state is read back after the dialog is
    // accepted.
    dialog.setOptionTabs({tab});
  }
  {
    // The dialog offers the report's pages as laid out on the printer it starts with.
    ReportPainter painter(&printer, QString());
    CEasyReport report;
    painter.LayOut(report, title, body);
    dialog.setMinMax(1, std::max(1, report.PageCount()));
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  // Read only on acceptance, so a cancelled dialog leaves the caller's option unchanged.
  if (box) *details = box->isChecked();
  // Laid out again, because the printer and paper chosen in the dialog, and the details flag, may
  // have changed.
  PaintReport(&printer, title, body);
  return true;
}

bool ExportPdf(QWidget* parent, const std::string& title, const ReportBody& body, const QString& suggested) {
  // The overwrite question is left to ExportPdfTo, which also asks for a name that only exists
  // after ".pdf" is appended ("plan" becomes "plan.pdf").
  QString path = QFileDialog::getSaveFileName(parent, Text("report.ExportPdfTitle"), suggested,
                                              Text("report.PdfFilter"), nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return false;
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  return ExportPdfTo(path, title, body);
}

}  // namespace

bool ExportPdfTo(const QString& path, const std::string& title, const ReportBody& body) {
  // The usual question for an existing file (also for the name the ".pdf" was added to).
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
    const int answer = GuiPrompts().AskReplaceFile(Ss(path));
    // Yes to all is accepted like yes; any other answer stops before anything is written.
    if (answer != id::kYes && answer != id::kYesToAll) return false;
  }
  QString error;
  if (!WriteReportPdf(path, title, body, &error)) {
    ShowProgramMessage(Qs(Substitute(LoadString("report.PdfFailed"), {Ss(path)}) + " (" + Ss(error) + ")"),
                       mb::kOk | mb::kIconStop);
    return false;
  }
  ShowSavedInStatusBar(path);
  return true;
}

bool OutputReport(QWidget* parent, const std::string& title, const ReportBody& body, ReportOutput output,
                  bool* details, const QString& pdfName) {
  // A logo too large to use is left out of the report; the user is told why.
  QString logoWarning;
  // Only the warning is wanted here; the path returned is discarded.
  UsableReportLogo(FindReportLogo(), &logoWarning);
  if (!logoWarning.isEmpty()) ShowProgramMessage(logoWarning, mb::kOk | mb::kIconExclamation);
  switch (output) {
    case ReportOutput::Print: return Print(parent, title, body, details);
    case ReportOutput::Preview: return Preview(parent, title, body, details);
    case ReportOutput::Pdf: return ExportPdf(parent, title, body, pdfName);
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

bool PrintConfiguration(QWidget* parent, const CAbstractConfigDoc& config, const CAbstractConfigDoc& library,
                        bool libraryActive, ReportOutput output) {
  CConfFileTypeSelectionRadioDlg choice(libraryActive, parent);
  if (choice.exec() != QDialog::Accepted) return false;
  const CAbstractConfigDoc& doc = choice.LibraryChosen() ? library : config;
  // A saved configuration's PDF is offered beside it, under its name.
  const QFileInfo file(Qs(doc.PathName()));
  // An unsaved document gets the default suggestion. A saved "/x/plant.cfg" offers "/x/plant.pdf";
  // completeBaseName drops only the last suffix, so "a.b.cfg" gives "a.b.pdf".
  const QString pdfName = doc.PathName().empty() ? SuggestedSavePath({}, {}, ".pdf")
                                                 : file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
  return OutputReport(parent, ConfigReportTitle(doc), [&doc](ReportWriter& out) { WriteConfigReport(doc, out); },
                      output, nullptr, pdfName);
}

bool PrintReadout(QWidget* parent, const CDatasetTree& store, const ReadoutReportDevice& device, ReportOutput output,
                  bool details) {
  // `details` is this function's own copy. Its address goes to the dialogs, and the lambda
  // captures it by reference, so the body sees each toggle. The caller's value is never changed.
  return OutputReport(
      parent, ReadoutReportTitle(),
      [&](ReportWriter& out) {
        WriteReadoutReport(store, device, out);
        if (details) WriteDatasetDetails(store, out);
      },
      output, &details, SuggestedSavePath(device.deviceType, device.serialNumber, ".pdf"));
}

}  // namespace zep::gui
