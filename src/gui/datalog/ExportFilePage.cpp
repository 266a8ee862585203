#include "gui/datalog/ExportFilePage.h"

#include "gui/widgets/GuiText.h"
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
  if (LoadExportFormat().exportToExcel)
    SetFilters(kExcelFilters, kExcelMessage);
  else
    SetFilters(kCsvFilters, kCsvMessage);
}

}  // namespace zep::gui
