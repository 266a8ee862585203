// zep-report-pdf OUT.pdf: reads a recorded report (JSON) on stdin and writes it as PDF. Started by
// `zep report`, which keeps every device and file job and leaves only the fonts and drawing to Qt.
#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "app/Strings.h"
#include "report/ReportScript.h"
#include "gui/report/render/ReportPainter.h"

namespace {

// Only real failures reach stderr; notes about the session environment are of no use here.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: zep-report-pdf OUT.pdf < report.json\n";
    return 2;
  }
  // No display is needed: fonts come from fontconfig, pages go to the file.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  QGuiApplication app(argc, argv);
  std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  zep::ReportScript script;
  if (!script.FromJson(input)) {
    std::cerr << "zep-report-pdf: the report on the input cannot be read\n";
    return 1;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QString error;
  const QPageSize::PageSizeId paper = script.paper == "letter" ? QPageSize::Letter : QPageSize::A4;
  if (!zep::gui::WriteReportPdf(path, script.title, [&script](zep::ReportWriter& out) { script.Replay(out); }, &error,
                                paper)) {
    std::cerr << zep::Substitute(zep::LoadString("report.PdfFailed"), {argv[1]}) << " (" << error.toStdString() << ")\n";
    return 1;
  }
  return 0;
}
