// zep-report-pdf OUT.pdf: reads a recorded report (JSON) on stdin and writes it as PDF. Started by
// `zep report`, which keeps every device and file job and leaves only the fonts and drawing to Qt.
#include <QGuiApplication>
#include <array>
#include <cstdio>
#include <iostream>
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
  const QString path = QString::fromLocal8Bit(argv[1]);
  QString error;
  if (!zep::gui::WriteReportPdf(path, script.title, [&script](zep::ReportWriter& out) { script.Replay(out); }, &error)) {
    std::cerr << zep::Substitute(zep::LoadString("report.PdfFailed"), {argv[1]}) << " (" << error.toStdString() << ")\n";
    return 1;
  }
  return 0;
}
