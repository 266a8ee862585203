#pragma once
// Lays a report out on a Qt paged device (printer, PDF writer) and draws its pages.
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "report/EasyReport.h"

class QPainter;
class QPagedPaintDevice;

namespace zep::gui {

class QtReportMetrics;

// Writes the content of a report between Start and End.
using ReportBody = std::function<void(ReportWriter&)>;

// The logo of the page header: "logo.svg" or "logo.png" in the program's data folders; the empty
// text when there is none.
QString FindReportLogo();

class ReportPainter {
 public:
  // `logoPath` may be empty: the header then has no logo.
  ReportPainter(QPagedPaintDevice* device, QString logoPath);
  ~ReportPainter();
  ReportPainter(const ReportPainter&) = delete;
  ReportPainter& operator=(const ReportPainter&) = delete;

  // Lays the report out on the device's printable area.
  void LayOut(CEasyReport& report, const std::string& title, const ReportBody& body) const;
  // Draws one 0-based page with a painter that is active on the device.
  void DrawPage(QPainter& painter, const CEasyReport& report, int page) const;
  // Draws the pages from `first` to `last` (0-based, clamped), a new device page between them.
  // False when the device cannot be painted on.
  bool Print(const CEasyReport& report, int first = 0, int last = -1) const;

 private:
  void DrawElement(QPainter& painter, const CEasyReport& report, const CElement& e, int page) const;
  void DrawLogo(QPainter& painter, const QRectF& box) const;
  void DrawPicture(QPainter& painter, const Drawing& drawing, const QRectF& box) const;

  QPagedPaintDevice* device_;
  QString logoPath_;
  std::unique_ptr<QtReportMetrics> metrics_;
};

// Draws an image file (SVG or PNG) into `box`, keeping its proportions, at the box's left.
void DrawImageFile(QPainter& painter, const QString& path, const QRectF& box);

// Lays out and writes a report as a PDF file (A4). False, with `error` set, when the file cannot
// be written.
bool WriteReportPdf(const QString& path, const std::string& title, const ReportBody& body, QString* error = nullptr,
                    QPageSize::PageSizeId paper = QPageSize::A4);

}  // namespace zep::gui
