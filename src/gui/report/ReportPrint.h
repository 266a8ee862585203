#pragma once
// Print, Print Preview and Export PDF of the configuration printout and the read-out summary.
#include <QString>
#include <string>

#include "report/ReadoutReport.h"
#include "gui/report/render/ReportPainter.h"

class QPrinter;
class QWidget;

namespace zep {
class CAbstractConfigDoc;
class CDatasetTree;
}  // namespace zep

namespace zep::gui {

enum class ReportOutput { Print, Preview, Pdf };

// A report on the system print dialog, in the print preview window or into a PDF file the user
// names. False when nothing was printed (cancelled or failed; a failure has shown its message).
// With `details`, the print dialog and the preview offer that option of the report as a check box
// (the body reads it when it is laid out).
// `pdfName` is the file the PDF's save dialog offers.
bool OutputReport(QWidget* parent, const std::string& title, const ReportBody& body, ReportOutput output,
                  bool* details = nullptr, const QString& pdfName = {});

// Asks which of the two documents to print (preset to the library when it is the active one), then
// prints, previews or exports it. Cancel prints nothing.
bool PrintConfiguration(QWidget* parent, const CAbstractConfigDoc& config, const CAbstractConfigDoc& library,
                        bool libraryActive, ReportOutput output);
// The read-out summary of the store's first device, with the identity of the last connected device;
// `details` presets the pages of dataset details (a check box in the print dialog and the preview).
bool PrintReadout(QWidget* parent, const CDatasetTree& store, const ReadoutReportDevice& device, ReportOutput output,
                  bool details = false);

// Export PDF to a chosen name: an existing file is replaced only when the user agrees; a failure
// shows its message. False when nothing was written.
bool ExportPdfTo(const QString& path, const std::string& title, const ReportBody& body);

// Draws the report's pages on a printer the print dialog or the preview set up; the page range of
// the printer is kept, and a range that starts after the last page prints the last page.
void PaintReport(QPrinter* printer, const std::string& title, const ReportBody& body);

}  // namespace zep::gui
