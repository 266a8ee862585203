#pragma once
// Lays a report out on a Qt paged device (printer, PDF writer) and draws its pages.
#include <QPageSize>
#include <QImage>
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

// The logo at `path` when it may be used; else the empty text, with `warning` saying why (a file
// too large), or empty when there is simply no logo.
QString UsableReportLogo(const QString& path, QString* warning);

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
  // Whether the device found a font to write the report's text with.
  bool HasUsableFont() const;

 private:
  void DrawElement(QPainter& painter, const CEasyReport& report, const CElement& e, int page) const;
  // A picture file drawn once at the size of its box, the same picture on every page and repaint.
  struct ScaledPicture {
    QString path;
    QSize size;
    QImage image;
  };
  void DrawLogo(QPainter& painter, const QRectF& box) const;
  // An image file (SVG or PNG) fitted into `box`, keeping its proportions, at the box's left.
  void DrawImageFile(QPainter& painter, const QString& path, const QRectF& box) const;
  void DrawPicture(QPainter& painter, const Drawing& drawing, const QRectF& box) const;

  QPagedPaintDevice* device_;
  QString logoPath_;
  mutable ScaledPicture logo_, image_;
  std::unique_ptr<QtReportMetrics> metrics_;
};

// Lays out and writes a report as a PDF file, through a temporary file beside the target that
// replaces it only when complete (a link or a target that is not a regular file is never written
// through). False, with `error` set, when the file cannot be written or the report is incomplete.
bool WriteReportPdf(const QString& path, const std::string& title, const ReportBody& body, QString* error = nullptr,
                    QPageSize::PageSizeId paper = QPageSize::A4);
// The same, onto an open file descriptor (left open); the caller makes the file replace its target.
bool WriteReportPdfToFd(int fd, const std::string& title, const ReportBody& body, QString* error = nullptr,
                        QPageSize::PageSizeId paper = QPageSize::A4);

}  // namespace zep::gui
