/*
 * Builds the measurement report dialog and runs the report outputs from it. The dialog loads the
 * saved cover and offers dataset scope, plots, value tables, paper and an exposure standard. Each
 * output button stores its choice, saves the cover and calls the output handler, while Options and
 * Paper turn the widgets into report settings. MeasurementReport installs a handler that writes a
 * PDF, prints or previews, and keeps the dialog open until a PDF or a print succeeds or the user
 * cancels.
 */
#include "gui/report/MeasurementReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Strings.h"
#include "exposure/ExposureSettings.h"
#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "gui/widgets/SaveName.h"
#include "gui/app/MainStatusBar.h"
#include "gui/report/ReportPrint.h"

namespace zep::gui {

namespace {

QLineEdit* Line(const std::string& text, QWidget* parent) {
  auto* edit = new QLineEdit(Qs(text), parent);
  return edit;
}

// A three-line text box whose Tab key moves the focus on instead of inserting a tab, so the
// cover's tab order works; its height is three line spacings plus 12 pixels.
QPlainTextEdit* Block(const std::string& text, QWidget* parent) {
  auto* edit = new QPlainTextEdit(Qs(text), parent);
  edit->setTabChangesFocus(true);
  edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
  return edit;
}

}  // namespace

// Letter for locales that measure in the US imperial system, A4 for all others; it presets the
// paper box.
QPageSize::PageSizeId LocalePaper() {
  return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

MeasurementReportDlg::MeasurementReportDlg(std::vector<std::size_t> selected, QWidget* parent)
    : QDialog(parent), selected_(std::move(selected)), output_(ReportOutput::Preview) {
  setObjectName(QStringLiteral("measurementReport"));
  setWindowTitle(Text("report.DlgTitle"));
  const ReportCover cover = LoadReportCover();

  auto* coverBox = new QGroupBox(Text("report.CoverCaption"), this);
  auto* form = new QFormLayout(coverBox);
  company_ = Line(cover.company, coverBox);
  project_ = Line(cover.project, coverBox);
  site_ = Line(cover.site, coverBox);
  address_ = Block(cover.address, coverBox);
  operator_ = Line(cover.operatorName, coverBox);
  remarks_ = Block(cover.remarks, coverBox);
  logo_ = Line(cover.logo, coverBox);
  auto* browse = new QPushButton(Text("report.DlgBrowse"), coverBox);
  browse->setAccessibleName(Text("report.DlgBrowseLogo"));
  auto* logoRow = new QHBoxLayout;
  logoRow->addWidget(logo_, 1);
  logoRow->addWidget(browse);
  const std::pair<const char*, QWidget*> fields[] = {
      {"report.DlgCompany", company_}, {"report.DlgProject", project_}, {"report.DlgSite", site_},
      {"report.DlgAddress", address_}, {"report.DlgOperator", operator_}, {"report.DlgRemarks", remarks_},
      {"report.DlgLogo", logo_}};
  for (const auto& [id, widget] : fields) {
    auto* label = new QLabel(Text(id), coverBox);
    label->setBuddy(widget);
    widget->setAccessibleName(AccessibleText(label->text()));
    if (widget == logo_)
      form->addRow(label, logoRow);
    else
      form->addRow(label, widget);
  }
  connect(browse, &QPushButton::clicked, this, &MeasurementReportDlg::BrowseLogo);

  auto* contentBox = new QGroupBox(Text("report.DlgContent"), this);
  auto* content = new QFormLayout(contentBox);
  all_ = new QRadioButton(Text("report.DlgAllDatasets"), contentBox);
  chosen_ = new QRadioButton(Text("report.DlgSelectedDatasets"), contentBox);
  all_->setChecked(true);
  // With no selection the Selected option cannot be chosen, so Options then leaves the dataset
  // list empty.
  chosen_->setEnabled(!selected_.empty());
  auto* which = new QHBoxLayout;
  which->addWidget(all_);
  which->addWidget(chosen_);
  which->addStretch();
  auto* whichLabel = new QLabel(Text("report.DlgDatasets"), contentBox);
  content->addRow(whichLabel, which);
  plots_ = new QCheckBox(Text("report.DlgPlots"), contentBox);
  plots_->setChecked(true);
  content->addRow(QString(), plots_);
  values_ = new QComboBox(contentBox);
  // The item order matters: Options maps index 0 to Page, 1 to All and 2 to None.
  values_->addItem(Text("report.DlgValuesPage"));
  values_->addItem(Text("report.DlgValuesAll"));
  values_->addItem(Text("report.DlgValuesNone"));
  auto* valuesLabel = new QLabel(Text("report.DlgValues"), contentBox);
  valuesLabel->setBuddy(values_);
  values_->setAccessibleName(AccessibleText(valuesLabel->text()));
  content->addRow(valuesLabel, values_);
  paper_ = new QComboBox(contentBox);
  // Each item carries its QPageSize id as data, which Paper reads back.
  paper_->addItem(QStringLiteral("A4"), static_cast<int>(QPageSize::A4));
  paper_->addItem(QStringLiteral("Letter"), static_cast<int>(QPageSize::Letter));
  paper_->setCurrentIndex(LocalePaper() == QPageSize::Letter ? 1 : 0);
  auto* paperLabel = new QLabel(Text("report.DlgPaper"), contentBox);
  paperLabel->setBuddy(paper_);
  paper_->setAccessibleName(AccessibleText(paperLabel->text()));
  content->addRow(paperLabel, paper_);
  // Exposure: none by default; the standard each dataset names, or one for all of them.
  offered_ = OpenDocumentStandards();
  offered_.Append(ShippedStandards());
  standard_ = new QComboBox(contentBox);
  standard_->setObjectName(QStringLiteral("standard"));
  // Index 0 has no data and means no exposure. Index 1 carries an empty standard name, meaning
  // each dataset's own standard. Each later index carries the short name of an offered standard.
  standard_->addItem(Text("report.DlgStandardNone"));
  standard_->addItem(Text("report.DlgStandardOwn"), QString());
  for (const auto& e : offered_.standards)
    standard_->addItem(Qs(e.standard.longName + " (" + e.standard.shortName + ")"), Qs(e.standard.shortName));
  auto* standardLabel = new QLabel(Text("report.DlgStandard"), contentBox);
  standardLabel->setBuddy(standard_);
  standard_->setAccessibleName(AccessibleText(standardLabel->text()));
  content->addRow(standardLabel, standard_);

  auto* buttons = new QDialogButtonBox(this);
  auto* preview = buttons->addButton(Text("report.DlgPreview"), QDialogButtonBox::AcceptRole);
  auto* print = buttons->addButton(Text("report.DlgPrint"), QDialogButtonBox::AcceptRole);
  auto* pdf = buttons->addButton(Text("report.DlgPdf"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  preview->setObjectName(QStringLiteral("preview"));
  print->setObjectName(QStringLiteral("print"));
  pdf->setObjectName(QStringLiteral("pdf"));
  preview->setDefault(true);
  // Each button accepts with its own output; the box's accepted() is not used.
  disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
  connect(preview, &QPushButton::clicked, this, [this] { Finish(ReportOutput::Preview); });
  connect(print, &QPushButton::clicked, this, [this] { Finish(ReportOutput::Print); });
  connect(pdf, &QPushButton::clicked, this, [this] { Finish(ReportOutput::Pdf); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(coverBox);
  layout->addWidget(contentBox);
  layout->addWidget(buttons);

  // Reading order: the cover top to bottom, then the content choices, then the buttons.
  const QList<QWidget*> order = {company_, project_, site_, address_, operator_, remarks_, logo_, browse, all_,
                                 chosen_,  plots_,   values_, paper_, standard_, preview, print, pdf};
  // Each adjacent pair in the list sets one step, so the 17 widgets give 16 setTabOrder calls.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  company_->setFocus();
}

void MeasurementReportDlg::BrowseLogo() {
  const QString path = QFileDialog::getOpenFileName(this, Text("report.DlgLogo"), logo_->text(),
                                                    Text("report.DlgLogoFilter"));
  if (!path.isEmpty()) logo_->setText(path);
}

void MeasurementReportDlg::Finish(ReportOutput output) {
  // output_ is set before the handler runs, because the handler reads it through Output().
  output_ = output;
  MeasurementReportOptions o = Options();
  // The cover is kept for the next report of the job, also when it is not printed in the end.
  SaveReportCover(o.cover);
  // Without a handler the dialog closes at once. With one, it closes only when the handler returns
  // true, so a cancelled file or print dialog returns the user to this one.
  if (!handler_ || handler_(*this)) accept();
}

MeasurementReportOptions MeasurementReportDlg::Options() const {
  MeasurementReportOptions o;
  o.cover.company = Ss(company_->text());
  o.cover.project = Ss(project_->text());
  o.cover.site = Ss(site_->text());
  o.cover.address = Ss(address_->toPlainText());
  o.cover.operatorName = Ss(operator_->text());
  o.cover.remarks = Ss(remarks_->toPlainText());
  o.cover.logo = Ss(logo_->text().trimmed());
  // Left empty when All is checked.
  if (chosen_->isChecked()) o.datasets = selected_;
  o.plots = plots_->isChecked();
  const int v = values_->currentIndex();
  // Index 0, and any other index, gives Page.
  o.values = v == 1 ? ReportValues::All : v == 2 ? ReportValues::None : ReportValues::Page;
  // Index 0 means no exposure; index 1 yields an empty standard name.
  if (standard_->currentIndex() > 0) {
    o.exposure.enabled = true;
    o.exposure.offered = offered_;
    o.exposure.standard = Ss(standard_->currentData().toString());
    // The settings and the extrapolation factors the Exposure tab shows.
    o.exposure.options = ExposureOptionsFromSettings();
  }
  return o;
}

QPageSize::PageSizeId MeasurementReportDlg::Paper() const {
  return static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
}

bool MeasurementReport(QWidget* parent, const CDatasetTree& store, const ReadoutReportDevice& device,
                       std::vector<std::size_t> selected) {
  MeasurementReportDlg dialog(std::move(selected), parent);
  bool done = false;
  // Every output runs over the dialog, which stays open for the next one until the job is done.
  dialog.SetOutputHandler([&](MeasurementReportDlg& d) {
    MeasurementReportOptions options = d.Options();
    // A logo too large is left out, as the header's is; the user is told why.
    if (std::string warning; !BoundCoverLogo(options.cover, warning))
      ShowProgramMessage(Qs(warning), mb::kOk | mb::kIconExclamation);
    const std::string title = MeasurementReportTitle();
    // body refers to options and the other locals by reference; it runs only inside this handler
    // call, while they exist.
    const ReportBody body = [&](ReportWriter& out) { WriteMeasurementReport(store, device, options, out); };
    const QPageSize paper(d.Paper());
    switch (d.Output()) {
      case ReportOutput::Pdf: {
        QString path = QFileDialog::getSaveFileName(
            &d, Text("report.ExportPdfTitle"), SuggestedSavePath(device.deviceType, device.serialNumber, ".pdf"),
            Text("report.PdfFilter"));
        // Cancelling the save dialog returns false, so the report dialog stays open.
        if (path.isEmpty()) return false;
        // Case is ignored: "report" becomes "report.pdf", while "Report.PDF" stays as typed.
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
        if (!WriteReportPdf(path, title, body, nullptr, d.Paper())) {
          ShowProgramMessage(Qs(Substitute(LoadString("report.PdfFailed"), {Ss(path)})), mb::kOk | mb::kIconStop);
          return false;
        }
        ShowSavedInStatusBar(path);
        done = true;
        return true;
      }
      case ReportOutput::Print: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(paper);
        QPrintDialog print(&printer, &d);
        if (print.exec() != QDialog::Accepted) return false;
        PaintReport(&printer, title, body);
        done = true;
        return true;
      }
      case ReportOutput::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        // Checked before the page size is set. A printer that is not valid gives a message and
        // keeps the dialog open.
        if (!printer.isValid()) {
          ShowProgramMessage(Text("report.PreviewFailed"), mb::kOk | mb::kIconStop);
          return false;
        }
        printer.setPageSize(paper);
        QPrintPreviewDialog preview(&printer, &d);
        preview.setWindowTitle(TextAfterNewline(str::kPrintPreview));
        // The preview can request painting more than once, and each request runs the body again.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* target) { PaintReport(target, title, body); });
        preview.exec();
        // A preview never ends the job: the dialog stays open and done is left unchanged.
        return false;
      }
    }
    return false;
  });
  dialog.exec();
  // True once a PDF or a print has been produced; Cancel, or closing after only previews, gives
  // false.
  return done;
}

}  // namespace zep::gui
