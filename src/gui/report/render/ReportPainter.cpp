/*
 * Draws laid-out report pages with Qt and writes them as PDF. A ReportPainter wraps one paged
 * paint device. LayOut measures text through QtReportMetrics on that device, in tenths of a
 * millimetre, while a body callback fills a CEasyReport. Print then walks the chosen pages, and
 * DrawElement turns each element's rectangle into device pixels through the metrics' scale. Logo
 * and image files are read and scaled into per-painter caches. WritePdf sets up a QPdfWriter and
 * runs layout, then printing. WriteReportPdfToFd writes to an open descriptor, and WriteReportPdf
 * wraps that in an AtomicOutput that is committed only after the pages were written and flushed.
 */
#include "gui/report/render/ReportPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QFile>
#include <QFontInfo>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/OutputFile.h"
#include "app/Strings.h"
#include "gui/report/render/QtReportMetrics.h"

namespace zep::gui {

namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Applied to every side of the PDF page; LayOut's paint rectangle is what the page size leaves
// inside these margins.
constexpr double kPdfMarginMm = 5.0;

}  // namespace

// Search order: each generic data location, then the share folder beside the program's directory.
// In each folder the SVG is tried before the PNG, and the first readable file wins. The result is
// empty when none is found.
QString FindReportLogo() {
  QStringList folders;
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << dir + QStringLiteral("/zeptools");
  // applicationDirPath needs an application object; without one, that folder is skipped.
  if (QCoreApplication::instance())
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zeptools");
  for (const QString& folder : folders)
    for (const char* name : {"logo.svg", "logo.png"}) {
      const QFileInfo file(QDir(folder).filePath(QLatin1String(name)));
      if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
  return {};
}

QString UsableReportLogo(const QString& path, QString* warning) {
  // No logo is not an error, so no warning is set.
  if (path.isEmpty()) return {};
  std::string why;
  // The size check gets the path in the file system's encoding; its reason becomes the caller's
  // warning.
  if (!ReportLogoFits(QFile::encodeName(path).toStdString(), &why)) {
    if (warning) *warning = Utf8(why);
    return {};
  }
  return path;
}

ReportPainter::ReportPainter(QPagedPaintDevice* device, QString logoPath)
    : device_(device), logoPath_(std::move(logoPath)), metrics_(std::make_unique<QtReportMetrics>(device)) {}

ReportPainter::~ReportPainter() = default;

void ReportPainter::LayOut(CEasyReport& report, const std::string& title, const ReportBody& body) const {
  // paintRect in millimetres times 10 gives the layout's unit of tenths of a millimetre; A4 with 5
  // mm margins is 200 mm wide, so 2000.
  const QRectF area = device_->pageLayout().paintRect(QPageLayout::Millimeter);
  report.title = title;
  report.Start(*metrics_, static_cast<int>(area.width() * 10), static_cast<int>(area.height() * 10));
  // Start must come before the body writes and End after it; the body writes straight into the
  // report.
  body(report);
  report.End();
}

namespace {

// The picture at `path` scaled into `pixels` keeping its proportions; a null image when it cannot be
// read or is too large to be drawn.
QImage LoadScaled(const QString& path, QSize pixels) {
  // The size check runs again here, so a file too large is never parsed, even when the caller
  // passed its path unchecked.
  if (path.isEmpty() || pixels.isEmpty() || !ReportLogoFits(QFile::encodeName(path).toStdString())) return {};
  QImage picture;
  QSizeF natural;
  QSvgRenderer svg;
  const bool isSvg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  if (isSvg) {
    if (svg.load(path) && svg.isValid()) natural = svg.defaultSize();
  } else if (picture.load(path)) {
    natural = picture.size();
  }
  // An unreadable file or a picture with no size yields a null image, which the drawing code
  // skips.
  if (natural.isEmpty()) return {};
  // For example, a 400×100 picture in a 300×300 box becomes 300×75.
  natural.scale(QSizeF(pixels), Qt::KeepAspectRatio);
  // At least 1×1, so a very thin picture still gives a drawable image.
  const QSize size = natural.toSize().expandedTo(QSize(1, 1));
  // A raster picture is scaled from the file's pixels; an SVG is rendered at the target size onto
  // a transparent background.
  if (!isSvg) return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// Read and scaled once per report: a big picture is not parsed and embedded per page or repaint.
const QImage& Scaled(auto& cache, const QString& path, QSize pixels) {
  // The cache is keyed by path and box size, so a different path or box reloads it. Logo and
  // images have separate caches, but one image cache serves every image file, so pages that
  // alternate between two files reload at each switch.
  if (cache.path != path || cache.size != pixels) {
    cache.path = path;
    cache.size = pixels;
    cache.image = LoadScaled(path, pixels);
  }
  return cache.image;
}

}  // namespace

void ReportPainter::DrawLogo(QPainter& painter, const QRectF& box) const {
  const QImage& logo = Scaled(logo_, logoPath_, box.size().toSize());
  if (logo.isNull()) return;
  // The picture keeps its proportions, at the right of its box.
  painter.drawImage(QRectF(box.right() - logo.width(), box.top(), logo.width(), logo.height()), logo);
}

void ReportPainter::DrawImageFile(QPainter& painter, const QString& path, const QRectF& box) const {
  const QImage& image = Scaled(image_, path, box.size().toSize());
  if (!image.isNull()) painter.drawImage(QRectF(box.topLeft(), QSizeF(image.size())), image);
}

void ReportPainter::DrawPicture(QPainter& painter, const Drawing& drawing, const QRectF& box) const {
  // Written as !(x > 0) so that zero, negative and NaN sizes are all rejected.
  if (!(drawing.width > 0) || !(drawing.height > 0)) return;
  // Each axis is scaled separately, so the drawing takes the box's proportions, not its own.
  const double sx = box.width() / drawing.width, sy = box.height() / drawing.height;
  // Texts keep their size relative to the page when a picture is scaled down to fit.
  const double s = metrics_->Scale();
  auto at = [&](float x, float y) { return QPointF(box.left() + x * sx, box.top() + y * sy); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const DrawShape& shape : drawing.shapes) {
    // The shape's colour is taken as RGB and made fully opaque.
    const QColor color(QRgb(0xFF000000u | shape.color));
    const auto& p = shape.points;
    switch (shape.kind) {
      case ShapeKind::Polyline: {
        // The points are flat x, y pairs; fewer than two points draw nothing.
        if (p.size() < 4) break;
        // Dashes are measured in pen widths: a hairline's would be a few printer dots, which reads as
        // a solid line, so a dashed or dotted line is drawn 0.15 mm wide.
        const bool styled = shape.style != LineStyle::Solid;
        QPen pen(color, (styled ? std::max(shape.pen, 1.5f) : shape.pen) * s);
        // Only a solid line with no positive width becomes cosmetic, one device pixel wide at any
        // scale.
        pen.setCosmetic(!styled && shape.pen <= 0);
        if (shape.style == LineStyle::Dash) pen.setStyle(Qt::DashLine);
        if (shape.style == LineStyle::Dot) pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(at(p[0], p[1]));
        // An odd trailing coordinate has no partner and is ignored.
        for (std::size_t i = 2; i + 1 < p.size(); i += 2) path.lineTo(at(p[i], p[i + 1]));
        painter.drawPath(path);
        break;
      }
      case ShapeKind::Rect:
      case ShapeKind::FillRect: {
        if (p.size() < 4) break;
        // normalized lets the two corners be given in any order.
        const QRectF r = QRectF(at(p[0], p[1]), at(p[2], p[3])).normalized();
        if (shape.kind == ShapeKind::FillRect) {
          painter.fillRect(r, color);
        } else {
          QPen pen(color, shape.pen * s);
          pen.setCosmetic(shape.pen <= 0);
          painter.setPen(pen);
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(r);
        }
        break;
      }
      case ShapeKind::Text: {
        if (p.size() < 4 || shape.text.empty()) break;
        QRectF r = QRectF(at(p[0], p[1]), at(p[2], p[3])).normalized();
        const QFont& font = metrics_->Font(shape.font);
        painter.setFont(font);
        painter.setPen(color);
        int flags = shape.hAlign == 1 ? Qt::AlignHCenter : shape.hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
        flags |= shape.vAlign == 1 ? Qt::AlignVCenter : shape.vAlign == 2 ? Qt::AlignBottom : Qt::AlignTop;
        flags |= Qt::TextSingleLine | Qt::TextDontClip;
        QString text = Utf8(shape.text);
        // The painter is turned 90° anticlockwise about the box centre, and the box swaps width
        // and height, so the text runs up along the box's original height.
        if (shape.upwards) {
          painter.save();
          painter.translate(r.center());
          painter.rotate(-90);
          r = QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width());
        }
        // Eliding uses the width after the turn, so upward text is cut to the box's height.
        if (shape.elide) text = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, r.width());
        painter.drawText(r, flags, text);
        if (shape.upwards) painter.restore();
        break;
      }
    }
  }
  painter.restore();
}

void ReportPainter::DrawElement(QPainter& painter, const CEasyReport& report, const CElement& e, int page) const {
  const double s = metrics_->Scale();
  // Report rectangles are in tenths of a millimetre; multiplying by the scale gives device pixels.
  auto toDevice = [s](const ReportRect& r) {
    return QRectF(r.left * s, r.top * s, r.Width() * s, r.Height() * s);
  };
  switch (e.kind) {
    case ElementKind::Hline: {
      painter.setPen(QPen(Qt::black, CEasyReport::kPenWidth * s));
      // Only the top edge is drawn; the rectangle's bottom is not used for a rule.
      painter.drawLine(QPointF(e.rect.left * s, e.rect.top * s), QPointF(e.rect.right * s, e.rect.top * s));
      return;
    }
    case ElementKind::LogoBox: {
      // The logo goes at the right of LogoRect, and the title is set bottom-left in TitleRect.
      DrawLogo(painter, toDevice(CEasyReport::LogoRect(e.rect)));
      painter.setPen(Qt::black);
      painter.setFont(metrics_->Font(e.font));
      painter.drawText(toDevice(CEasyReport::TitleRect(e.rect)), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                       Utf8(e.text));
      return;
    }
    case ElementKind::Picture: {
      // An index past the report's drawings is skipped without drawing.
      if (e.index < report.Drawings().size()) DrawPicture(painter, report.Drawings()[e.index], toDevice(e.rect));
      return;
    }
    case ElementKind::Image: {
      DrawImageFile(painter, Utf8(e.text), toDevice(e.rect));
      return;
    }
    case ElementKind::TextBox:
    case ElementKind::PageNum: {
      int flags = e.align == TextAlign::Center ? Qt::AlignHCenter : e.align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
      flags |= e.bottomLine ? (Qt::AlignBottom | Qt::TextSingleLine) : Qt::AlignTop;
      // A page number element gets its text from the report for this page, not from the element.
      const QString text = e.kind == ElementKind::PageNum ? Utf8(report.PageNumberText(page)) : Utf8(e.text);
      if (text.isEmpty()) return;
      painter.setPen(Qt::black);
      painter.setFont(metrics_->Font(e.font));
      const QRectF box = toDevice(e.rect);
      // Cells are cut at their box, as a table cell is; most fit, and a clip costs time and file size.
      if (!text.contains(QLatin1Char('\n')) && metrics_->Advance(e.font, text) <= box.width()) {
        painter.drawText(box, flags, text);
        return;
      }
      painter.save();
      painter.setClipRect(box);
      painter.drawText(box, flags, text);
      painter.restore();
      return;
    }
  }
}

void ReportPainter::DrawPage(QPainter& painter, const CEasyReport& report, int page) const {
  for (const CElement& e : report.PageElements(page)) DrawElement(painter, report, e, page);
}

bool ReportPainter::Print(const CEasyReport& report, int first, int last) const {
  // A negative or too large last means the last page. With 3 pages, Print(r, 5, -1) gives last 2
  // and first 2. With no pages the loop does not run, but the painter still begins and ends on the
  // device.
  if (last < 0 || last >= report.PageCount()) last = report.PageCount() - 1;
  first = std::clamp(first, 0, std::max(0, last));
  QPainter painter;
  if (!painter.begin(device_)) return false;
  bool drawn = true;
  for (int page = first; page <= last && drawn; ++page) {
    // A new page goes before every page but the first; a failed one stops the loop and the result
    // is false.
    if (page > first) drawn = device_->newPage();
    if (drawn) DrawPage(painter, report, page);
  }
  return painter.end() && drawn;
}

bool ReportPainter::HasUsableFont() const {
  // Without a font file behind it (no fonts installed, or none could be opened) the text is laid
  // out with nothing to draw it with: the font resolves to no family.
  const QFontInfo font(metrics_->Font(rfont::kText));
  return !font.family().isEmpty();
}

namespace {

bool WritePdf(QIODevice* file, const std::string& title, const ReportBody& body, QString* error,
              QPageSize::PageSizeId paper) {
  QPdfWriter writer(file);
  writer.setPageSize(QPageSize(paper));
  writer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
  // 600 dots per inch, so layout and drawing use the metrics' scale at that resolution.
  writer.setResolution(600);
  writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  writer.setCreator(QStringLiteral("ZEP-Tools"));
  ReportPainter painter(&writer, UsableReportLogo(FindReportLogo(), nullptr));
  // The check runs before layout, so a system without usable fonts fails with its own message, not
  // with blank pages.
  if (!painter.HasUsableFont()) {
    if (error) *error = Utf8(LoadString("report.NoFont"));
    return false;
  }
  CEasyReport report;
  painter.LayOut(report, title, body);
  if (!painter.Print(report)) {
    // The device's own error is preferred; the general message is used only when it has none.
    if (error) *error = file->errorString().isEmpty() ? Utf8(LoadString("report.PagesNotDrawn")) : file->errorString();
    return false;
  }
  return true;
}

}  // namespace

bool WriteReportPdfToFd(int fd, const std::string& title, const ReportBody& body, QString* error,
                        QPageSize::PageSizeId paper) {
  QFile file;
  // DontCloseHandle leaves the descriptor open for its owner, standard output or the atomic file.
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    if (error) *error = file.errorString();
    return false;
  }
  const bool ok = WritePdf(&file, title, body, error, paper);
  // A flush failure is reported only when writing succeeded, so the first error's message is kept.
  if (!file.flush() && ok) {
    if (error) *error = file.errorString();
    return false;
  }
  return ok;
}

bool WriteReportPdf(const QString& path, const std::string& title, const ReportBody& body, QString* error,
                    QPageSize::PageSizeId paper) {
  AtomicOutput out;
  if (!out.Open(QFile::encodeName(path).toStdString())) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // On failure this returns before Commit, so the output is never committed.
  if (!WriteReportPdfToFd(out.Fd(), title, body, error, paper)) return false;
  if (!out.Commit()) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace zep::gui
