/*
 * Sets up the export wizard's file name page for CSV or Excel output, following the saved export
 * format each time the page is shown. On Next it checks that the chosen file can be written before
 * moving on to the progress page.
 */
#include "gui/datalog/ExportFilePage.h"

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "datalog/DatasetExport.h"
#include "datalog/ExportFormat.h"

namespace zep::gui {
namespace {
constexpr int kProgressPage = 285;
constexpr int kExportText = 214;
const QList<int> kCsvFilters{18, 19};
constexpr int kCsvMessage = 20;
const QList<int> kExcelFilters{21};
constexpr int kExcelMessage = 22;
}  // namespace

CExportFilePage::CExportFilePage(std::function<bool(const QStringList&)> onNext, QWidget* parent)
    : CFileSelectionPage(kTemplate, parent) {
  Configure({0, kProgressPage, false, false, true, kCsvFilters, kCsvMessage, std::move(onNext)});
}

QString CExportFilePage::NextText() const { return Text(kExportText); }

int CExportFilePage::PreviousPage() { return LoadExportFormat().exportToExcel ? 284 : 283; }

void CExportFilePage::OnActivate() {
  const bool excel = LoadExportFormat().exportToExcel;
  if (excel)
    SetFilters(kExcelFilters, kExcelMessage);
  else
    SetFilters(kCsvFilters, kCsvMessage);
  // A suggestion replaces the field only when the field is empty or still holds the previous
  // suggestion, so a name the user typed is kept.
  if (suggest_ && (FileNameText().isEmpty() || FileNameText() == offered_)) {
    offered_ = suggest_(excel);
    SetFileNameText(offered_);
  }
}

int CExportFilePage::NextPage() {
  const int next = CFileSelectionPage::NextPage();
  // When the base page stays here or returns 0, its result passes through without a write check.
  if (next == TemplateId() || next == 0) return next;
  const std::string path = Ss(Names().value(0));
  const std::string problem = ExportWriteProblem(path);
  if (problem.empty()) return next;
  ShowProgramMessage(Qs(WriteFailedMessage(path, problem)), mb::kOk | mb::kIconStop);
  TakesFocus();
  return TemplateId();
}

}  // namespace zep::gui
