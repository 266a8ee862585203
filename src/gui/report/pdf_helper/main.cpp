// zep-report-pdf OUT.pdf|-: reads a recorded report (JSON) on stdin and writes it as PDF, to the file
// or, with "-", to its standard output. Started by `zep report`, which keeps every device and file job
// (and the output file itself) and leaves only the fonts and drawing to Qt.
#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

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
    std::cerr << "usage: zep-report-pdf OUT.pdf|- < report.json\n";
    return 2;
  }
  // No display is needed: fonts come from fontconfig, pages go to the file.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  QGuiApplication app(argc, argv);
  // Read in blocks: GCC 12 sees a null stream buffer in the inlined istreambuf_iterator loop.
  std::string input;
  std::array<char, 4096> block;
  while (std::cin.read(block.data(), block.size()) || std::cin.gcount() > 0)
    input.append(block.data(), static_cast<std::size_t>(std::cin.gcount()));
  zep::ReportScript script;
  if (!script.FromJson(input)) {
    std::cerr << "zep-report-pdf: the report on the input cannot be read\n";
    return 1;
  }
  QString warning;
  zep::gui::UsableReportLogo(zep::gui::FindReportLogo(), &warning);
  if (!warning.isEmpty()) std::cerr << warning.toStdString() << '\n';
  const auto body = [&script](zep::ReportWriter& out) { script.Replay(out); };
  const bool toStdout = std::strcmp(argv[1], "-") == 0;
  QString error;
  const QPageSize::PageSizeId paper = script.paper == "letter" ? QPageSize::Letter : QPageSize::A4;
  const bool ok = toStdout ? zep::gui::WriteReportPdfToFd(STDOUT_FILENO, script.title, body, &error, paper)
                           : zep::gui::WriteReportPdf(QString::fromLocal8Bit(argv[1]), script.title, body, &error, paper);
  if (!ok) {
    std::cerr << error.toStdString() << '\n';
    return 1;
  }
  return 0;
}
