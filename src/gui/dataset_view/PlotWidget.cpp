#include "gui/dataset_view/PlotWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QWheelEvent>
#include <cmath>

#include "gui/widgets/GuiText.h"
#include "app/NumberText.h"
#include "app/ValueFormat.h"
#include "datalog/DatasetSettingTable.h"

namespace zep::gui {

namespace {

constexpr int kLeftMargin = 72, kRightMargin = 16, kTopMargin = 14, kBottomMargin = 44;
constexpr double kWheelZoomStep = 0.8;   // one wheel notch in
constexpr double kKeyPanFraction = 0.1;  // one arrow key press
constexpr int kMinBandPixels = 4;
constexpr int kTargetTicks = 6;
constexpr int kMaxTicks = 50;
// The narrowest view, relative to the size of its values, that double precision still resolves.
constexpr double kMinRelativeSpan = 1e-9;
constexpr double kPadFraction = 0.05;
constexpr int kMarkRadius = 3;
const QColor kSeriesColor(0, 90, 170);
const QColor kMarkColor(200, 120, 0);
const QColor kRangeColor(200, 0, 0);
const QColor kThresholdColor(0, 140, 60);

// Tick positions of a "nice" step (1, 2 or 5 times a power of ten) over [lo, hi].
std::vector<double> Ticks(double lo, double hi) {
  std::vector<double> ticks;
  const double span = hi - lo;
  if (!(span > 0) || !std::isfinite(span)) return ticks;
  const double raw = span / kTargetTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  // Counted, not summed: near a large value a tiny step would not move the sum at all.
  const double first = std::ceil(lo / step) * step;
  const int count = static_cast<int>(std::min(std::floor((hi - first) / step + 1e-9), double{kMaxTicks}));
  for (int i = 0; i <= count; ++i) {
    const double t = first + i * step;
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
  }
  return ticks;
}

QString Number(double v) {
  std::string text = FormatG(v, 6);
  return Qs(text);
}

}  // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plot"));
  setAccessibleName(Text("dsv.PlotTab"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setMinimumSize(200, 150);
}

void PlotWidget::SetSeries(PlotSeries series) {
  series_ = std::move(series);
  const double maxX = series_.x.empty() ? 0 : std::max(std::fabs(series_.x.front()), std::fabs(series_.x.back()));
  xScale_ = series_.kind == PlotKind::Spectrum ? FrequencyAxisScale(maxX) : AxisScale{1, "s"};
  ResetView();
}

QRectF PlotWidget::DataBounds() const {
  if (series_.x.empty()) return {0, 0, 1, 1};
  double x0 = series_.x.front(), x1 = series_.x.back();
  if (series_.kind == PlotKind::Bars) {
    x0 -= 0.5;
    x1 += 0.5;
  }
  double y0 = series_.y.front(), y1 = y0;
  for (double v : series_.y) {
    if (!std::isfinite(v)) continue;
    y0 = std::min(y0, v);
    y1 = std::max(y1, v);
  }
  for (const auto& line : {series_.measRange, series_.threshold})
    if (line) {
      y0 = std::min(y0, *line);
      y1 = std::max(y1, *line);
    }
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) {
    y0 -= 1;
    y1 += 1;
  }
  const double pad = (y1 - y0) * kPadFraction;
  if (series_.kind == PlotKind::Bars) {
    // Bars stand on 0 when every value is positive, else on the lowest value; room above for labels.
    const double low = y0 >= 0 ? 0.0 : y0 - 2 * pad;
    return QRectF(QPointF(x0, low), QPointF(x1, y1 + 3 * pad));
  }
  return QRectF(QPointF(x0, y0 - pad), QPointF(x1, y1 + pad));
}

void PlotWidget::ResetView() {
  view_ = DataBounds();
  update();
}

void PlotWidget::SetView(const QRectF& view) {
  auto tooNarrow = [](double lo, double hi) {
    return !(hi > lo) || !std::isfinite(hi - lo) || hi - lo < std::max(std::fabs(lo), std::fabs(hi)) * kMinRelativeSpan;
  };
  if (tooNarrow(view.left(), view.right()) || tooNarrow(view.top(), view.bottom())) return;
  view_ = view;
  update();
}

QRect PlotWidget::PlotArea() const {
  return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
               std::max(1, height() - kTopMargin - kBottomMargin));
}

double PlotWidget::ToDataX(double px, const QRect& area) const {
  return view_.left() + (px - area.left()) / area.width() * view_.width();
}

double PlotWidget::ToDataY(double py, const QRect& area) const {
  return view_.bottom() - (py - area.top()) / area.height() * view_.height();
}

void PlotWidget::ZoomX(double factor, double anchorX) {
  const QRect area = PlotArea();
  const double at = ToDataX(anchorX, area);
  const double left = at - (at - view_.left()) * factor;
  const double right = at + (view_.right() - at) * factor;
  SetView(QRectF(QPointF(left, view_.top()), QPointF(right, view_.bottom())));
}

QString PlotWidget::XText(double x) const {
  if (series_.kind == PlotKind::Spectrum) {
    std::string text = FormatFrequency(x);
    StripTrailingZeros(text, false);
    return Qs(text);
  }
  return Number(x) + QStringLiteral(" s");
}

QString PlotWidget::YText(double y) const { return Qs(FormatMeasuredValue(y, series_.unit, true)); }

QString PlotWidget::ReadoutAt(const QPointF& at) const {
  const QRect area = PlotArea();
  if (series_.x.empty() || !area.contains(at.toPoint())) return {};
  const auto i = NearestPoint(series_.x, ToDataX(at.x(), area));
  if (!i) return {};
  if (series_.kind == PlotKind::Bars) return Qs(series_.labels[*i]) + QStringLiteral(": ") + YText(series_.y[*i]);
  QString text = XText(series_.x[*i]) + QStringLiteral(": ") + YText(series_.y[*i]);
  if (*i < series_.marked.size() && series_.marked[*i]) text = XText(series_.x[*i]) + QStringLiteral(": < ") + YText(series_.y[*i]);
  return text;
}

void PlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Render(painter, rect());
}

void PlotWidget::Render(QPainter& painter, const QRect& whole) const {
  painter.fillRect(whole, palette().color(QPalette::Base));
  if (series_.kind == PlotKind::None || series_.x.empty()) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(whole, Qt::AlignCenter, Text("dsv.NoPlot"));
    return;
  }
  const QRect area = PlotArea();
  DrawAxes(painter, area);
  painter.save();
  painter.setClipRect(area);
  if (series_.kind == PlotKind::Bars)
    DrawBars(painter, area);
  else
    DrawSeries(painter, area);
  auto hLine = [&](std::optional<double> value, const QColor& color, const QString& name) {
    if (!value) return;
    const double y = area.top() + (view_.bottom() - *value) / view_.height() * area.height();
    painter.setPen(QPen(color, 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.drawText(QPointF(area.left() + 4, y - 3), name);
  };
  hLine(series_.measRange, kRangeColor, Text("dsv.MeasRange"));
  hLine(series_.threshold, kThresholdColor, Text("dsv.Threshold"));
  painter.restore();
}

void PlotWidget::DrawAxes(QPainter& painter, const QRect& area) const {
  const QColor text = palette().color(QPalette::Text);
  const QColor grid = palette().color(QPalette::Mid);
  painter.setPen(text);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics fm = painter.fontMetrics();
  if (series_.kind != PlotKind::Bars) {
    for (double t : Ticks(view_.left(), view_.right())) {
      const double x = area.left() + (t - view_.left()) / view_.width() * area.width();
      painter.setPen(QPen(grid, 0, Qt::DotLine));
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
      painter.setPen(text);
      const QString label = Number(t / xScale_.divisor);
      painter.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + fm.height()), label);
    }
  } else {
    for (std::size_t i = 0; i < series_.labels.size(); ++i) {
      const double x = area.left() + (static_cast<double>(i) - view_.left()) / view_.width() * area.width();
      const QString label = fm.elidedText(Qs(series_.labels[i]), Qt::ElideRight,
                                          static_cast<int>(area.width() / view_.width()));
      painter.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + fm.height()), label);
    }
  }
  for (double t : Ticks(view_.top(), view_.bottom())) {
    const double y = area.top() + (view_.bottom() - t) / view_.height() * area.height();
    painter.setPen(QPen(grid, 0, Qt::DotLine));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(text);
    const QString label = Number(t);
    painter.drawText(QPointF(area.left() - fm.horizontalAdvance(label) - 4, y + fm.ascent() / 2.0), label);
  }
  QString xTitle;
  if (series_.kind == PlotKind::Spectrum)
    xTitle = Text("dsv.Frequency") + QStringLiteral(" [") + Qs(xScale_.unit) + QStringLiteral("]");
  else if (series_.kind != PlotKind::Bars)
    xTitle = Text("dsv.TimeAxis") + (series_.startTime.empty() ? QString() : QStringLiteral(" from ") + Qs(series_.startTime));
  painter.drawText(QRect(area.left(), area.bottom() + fm.height() + 2, area.width(), fm.height() + 4), Qt::AlignCenter,
                   xTitle);
  painter.save();
  painter.translate(fm.height(), area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, -fm.height(), area.height(), fm.height() + 4), Qt::AlignCenter,
                   Qs(UnitDisplayName(series_.unit)));
  painter.restore();
}

void PlotWidget::DrawSeries(QPainter& painter, const QRect& area) const {
  const auto& x = series_.x;
  const auto& y = series_.y;
  auto px = [&](double v) { return area.left() + (v - view_.left()) / view_.width() * area.width(); };
  auto py = [&](double v) { return area.top() + (view_.bottom() - v) / view_.height() * area.height(); };
  auto first = std::lower_bound(x.begin(), x.end(), view_.left());
  auto last = std::upper_bound(x.begin(), x.end(), view_.right());
  // One point beyond each edge keeps the line running to the border.
  if (first != x.begin()) --first;
  if (last != x.end()) ++last;
  const auto begin = static_cast<std::size_t>(first - x.begin());
  const auto end = static_cast<std::size_t>(last - x.begin());
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kSeriesColor, 1));
  QPainterPath path;
  if (end - begin <= static_cast<std::size_t>(area.width()) * 2) {
    for (std::size_t i = begin; i < end; ++i) {
      const QPointF p(px(x[i]), py(y[i]));
      if (i == begin) path.moveTo(p);
      else path.lineTo(p);
    }
  } else {
    const std::vector<ColumnSpan> spans = ReduceToColumns(x, y, view_.left(), view_.right(), area.width());
    bool started = false;
    for (std::size_t c = 0; c < spans.size(); ++c) {
      const ColumnSpan& s = spans[c];
      if (!s.used) continue;
      const double cx = area.left() + static_cast<double>(c) + 0.5;
      if (!started) path.moveTo(cx, py(s.first));
      else path.lineTo(cx, py(s.first));
      started = true;
      path.lineTo(cx, py(s.low));
      path.lineTo(cx, py(s.high));
      path.lineTo(cx, py(s.last));
    }
  }
  painter.drawPath(path);
  if (!series_.marked.empty() && end - begin <= static_cast<std::size_t>(area.width())) {
    painter.setPen(QPen(kMarkColor, 1));
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = begin; i < end; ++i)
      if (series_.marked[i]) painter.drawEllipse(QPointF(px(x[i]), py(y[i])), kMarkRadius, kMarkRadius);
  }
}

void PlotWidget::DrawBars(QPainter& painter, const QRect& area) const {
  auto px = [&](double v) { return area.left() + (v - view_.left()) / view_.width() * area.width(); };
  auto py = [&](double v) { return area.top() + (view_.bottom() - v) / view_.height() * area.height(); };
  const double base = py(view_.top() <= 0 && 0 <= view_.bottom() ? 0.0 : view_.top());
  const double half = 0.35 * area.width() / view_.width();
  const QFontMetrics fm = painter.fontMetrics();
  for (std::size_t i = 0; i < series_.y.size(); ++i) {
    const double cx = px(static_cast<double>(i));
    const double top = py(series_.y[i]);
    painter.fillRect(QRectF(QPointF(cx - half, std::min(top, base)), QPointF(cx + half, std::max(top, base))),
                     kSeriesColor);
    const QString value = YText(series_.y[i]);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPointF(cx - fm.horizontalAdvance(value) / 2.0, std::min(top, base) - 3), value);
  }
}

void PlotWidget::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  ZoomX(std::pow(kWheelZoomStep, steps), event->position().x());
  event->accept();
}

void PlotWidget::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  bandOrigin_ = event->position().toPoint();
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
  band_->setGeometry(QRect(bandOrigin_, QSize()));
  band_->show();
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) band_->setGeometry(QRect(bandOrigin_, event->position().toPoint()).normalized());
  emit readoutChanged(ReadoutAt(event->position()));
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!band_ || !band_->isVisible() || event->button() != Qt::LeftButton) return;
  band_->hide();
  const QRect r = QRect(bandOrigin_, event->position().toPoint()).normalized().intersected(PlotArea());
  if (r.width() < kMinBandPixels || r.height() < kMinBandPixels) return;
  const QRect area = PlotArea();
  SetView(QRectF(QPointF(ToDataX(r.left(), area), ToDataY(r.bottom(), area)),
                 QPointF(ToDataX(r.right(), area), ToDataY(r.top(), area))));
}

void PlotWidget::keyPressEvent(QKeyEvent* event) {
  const QRect area = PlotArea();
  const double pan = view_.width() * kKeyPanFraction;
  switch (event->key()) {
    case Qt::Key_Plus: ZoomX(kWheelZoomStep, area.center().x()); break;
    case Qt::Key_Minus: ZoomX(1 / kWheelZoomStep, area.center().x()); break;
    case Qt::Key_Left: SetView(view_.translated(-pan, 0)); break;
    case Qt::Key_Right: SetView(view_.translated(pan, 0)); break;
    case Qt::Key_Home: ResetView(); break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace zep::gui
