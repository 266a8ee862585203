#include "gui/report/render/ReportPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

#include "gui/report/render/QtReportMetrics.h"

namespace zep::gui {

namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr double kPdfMarginMm = 5.0;

}  // namespace

QString FindReportLogo() {
  QStringList folders;
  for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << dir + QStringLiteral("/zeptools");
  if (QCoreApplication::instance())
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zeptools");
  for (const QString& folder : folders)
    for (const char* name : {"logo.svg", "logo.png"}) {
      const QFileInfo file(QDir(folder).filePath(QLatin1String(name)));
      if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
  return {};
}

ReportPainter::ReportPainter(QPagedPaintDevice* device, QString logoPath)
    : device_(device), logoPath_(std::move(logoPath)), metrics_(std::make_unique<QtReportMetrics>(device)) {}

ReportPainter::~ReportPainter() = default;

void ReportPainter::LayOut(CEasyReport& report, const std::string& title, const ReportBody& body) const {
  const QRectF area = device_->pageLayout().paintRect(QPageLayout::Millimeter);
  report.title = title;
  report.Start(*metrics_, static_cast<int>(area.width() * 10), static_cast<int>(area.height() * 10));
  body(report);
  report.End();
}

void ReportPainter::DrawLogo(QPainter& painter, const QRectF& box) const {
  if (logoPath_.isEmpty()) return;
  // The picture keeps its proportions, at the right of its box.
  auto place = [&box](QSizeF size) {
    if (size.isEmpty()) return QRectF();
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.right() - size.width(), box.top(), size.width(), size.height());
  };
  if (logoPath_.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(logoPath_);
    if (svg.isValid()) svg.render(&painter, place(svg.defaultSize()));
    return;
  }
  const QImage image(logoPath_);
  if (!image.isNull()) painter.drawImage(place(image.size()), image);
}

void DrawImageFile(QPainter& painter, const QString& path, const QRectF& box) {
  auto place = [&box](QSizeF size) {
    if (size.isEmpty()) return QRectF();
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.topLeft(), size);
  };
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(path);
    if (svg.isValid()) svg.render(&painter, place(svg.defaultSize()));
    return;
  }
  const QImage image(path);
  if (!image.isNull()) painter.drawImage(place(image.size()), image);
}

void ReportPainter::DrawPicture(QPainter& painter, const Drawing& drawing, const QRectF& box) const {
  if (!(drawing.width > 0) || !(drawing.height > 0)) return;
  const double sx = box.width() / drawing.width, sy = box.height() / drawing.height;
  // Texts keep their size relative to the page when a picture is scaled down to fit.
  const double s = metrics_->Scale();
  auto at = [&](float x, float y) { return QPointF(box.left() + x * sx, box.top() + y * sy); };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const DrawShape& shape : drawing.shapes) {
    const QColor color(QRgb(0xFF000000u | shape.color));
    const auto& p = shape.points;
    switch (shape.kind) {
      case ShapeKind::Polyline: {
        if (p.size() < 4) break;
        // Dashes are measured in pen widths: a hairline's would be a few printer dots, which reads as
        // a solid line, so a dashed or dotted line is drawn 0.15 mm wide.
        const bool styled = shape.style != LineStyle::Solid;
        QPen pen(color, (styled ? std::max(shape.pen, 1.5f) : shape.pen) * s);
        pen.setCosmetic(!styled && shape.pen <= 0);
        if (shape.style == LineStyle::Dash) pen.setStyle(Qt::DashLine);
        if (shape.style == LineStyle::Dot) pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(at(p[0], p[1]));
        for (std::size_t i = 2; i + 1 < p.size(); i += 2) path.lineTo(at(p[i], p[i + 1]));
        painter.drawPath(path);
        break;
      }
      case ShapeKind::Rect:
      case ShapeKind::FillRect: {
        if (p.size() < 4) break;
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
        if (shape.upwards) {
          painter.save();
          painter.translate(r.center());
          painter.rotate(-90);
          r = QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width());
        }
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
  auto toDevice = [s](const ReportRect& r) {
    return QRectF(r.left * s, r.top * s, r.Width() * s, r.Height() * s);
  };
  switch (e.kind) {
    case ElementKind::Hline: {
      painter.setPen(QPen(Qt::black, CEasyReport::kPenWidth * s));
      painter.drawLine(QPointF(e.rect.left * s, e.rect.top * s), QPointF(e.rect.right * s, e.rect.top * s));
      return;
    }
    case ElementKind::LogoBox: {
      DrawLogo(painter, toDevice(CEasyReport::LogoRect(e.rect)));
      painter.setPen(Qt::black);
      painter.setFont(metrics_->Font(e.font));
      painter.drawText(toDevice(CEasyReport::TitleRect(e.rect)), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                       Utf8(e.text));
      return;
    }
    case ElementKind::Picture: {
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
  if (last < 0 || last >= report.PageCount()) last = report.PageCount() - 1;
  first = std::clamp(first, 0, std::max(0, last));
  QPainter painter;
  if (!painter.begin(device_)) return false;
  for (int page = first; page <= last; ++page) {
    if (page > first) device_->newPage();
    DrawPage(painter, report, page);
  }
  return painter.end();
}

bool WriteReportPdf(const QString& path, const std::string& title, const ReportBody& body, QString* error,
                    QPageSize::PageSizeId paper) {
  // Written beside the target and renamed over it, so a failure leaves an older file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  QPdfWriter writer(&file);
  writer.setPageSize(QPageSize(paper));
  writer.setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
  writer.setResolution(600);
  writer.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  writer.setCreator(QStringLiteral("ZEP-Tools"));
  ReportPainter painter(&writer, FindReportLogo());
  CEasyReport report;
  painter.LayOut(report, title, body);
  if (!painter.Print(report) || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace zep::gui
