/*
 * Draws a PlotSeries with QPainter and turns mouse, wheel and key input into changes of the
 * visible data rectangle. SetSeries stores the series, picks the x-axis scale and resets the view
 * to the data bounds; every zoom or pan then goes through SetView, which rejects degenerate ranges
 * and repaints. Render is shared by paintEvent and image export: it draws the axes first, then the
 * clipped series or bars, the range and threshold lines and the limit curve. The view is a QRectF
 * in data units whose top() is the lowest y value, so each pixel mapping flips y.
 */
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
#include "dataset_view/PlotGeometry.h"

namespace zep::gui {

namespace {

// Pixel margins around the plot area; they hold the y tick labels on the left and the x tick
// labels and axis title below.
constexpr int kLeftMargin = 72, kRightMargin = 16, kTopMargin = 14, kBottomMargin = 44;
constexpr int kBarLabelLines = 3;
constexpr double kWheelZoomStep = 0.8;   // one wheel notch in
constexpr double kKeyPanFraction = 0.1;  // one arrow key press
// A rubber band narrower or lower than this many pixels is taken as a click and does not zoom.
constexpr int kMinBandPixels = 4;
// The narrowest view, relative to the size of its values, that double precision still resolves.
constexpr double kMinRelativeSpan = 1e-9;
constexpr int kMarkRadius = 3;
const QColor kSeriesColor(0, 90, 170);
const QColor kMarkColor(200, 120, 0);
const QColor kRangeColor(200, 0, 0);
const QColor kThresholdColor(0, 140, 60);
const QColor kLimitColor(230, 120, 0);

// Ticks and bounds are shared with the printed plot.
std::vector<double> Ticks(double lo, double hi) { return PlotTicks(lo, hi); }

// Tick and time values are formatted by FormatG with precision 6.
QString Number(double v) {
  std::string text = FormatG(v, 6);
  return Qs(text);
}


}  // namespace

// A bar's name in at most three lines of `width` pixels: broken at blanks, cut only when a word is
// longer than the line.
QStringList BarLabelLines(const QString& label, int width, const QFontMetrics& fm) {
  // Empty parts are skipped, so runs of blanks produce no empty words.
  const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList lines;
  QString line;
  for (const QString& word : words) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // Greedy fill: a word joins the line while the joined text fits. The first word of a line is
    // always taken, even when it is too wide; the loop further down elides such a line.
    if (line.isEmpty() || fm.horizontalAdvance(longer) <= width) {
      line = longer;
    } else {
      lines << line;
      line = word;
    }
  }
  if (!line.isEmpty()) lines << line;
  if (lines.size() > kBarLabelLines)
    lines = QStringList(lines.mid(0, kBarLabelLines - 1)) << QStringList(lines.mid(kBarLabelLines - 1)).join(QLatin1Char(' '));
  for (QString& l : lines)
    if (fm.horizontalAdvance(l) > width) l = fm.elidedText(l, Qt::ElideRight, width);
  return lines;
}

// Where the value labels of the bars go: centred over each bar's top, kept inside `area`; a label
// that would run into one placed before moves one line down, into its bar, and is left out when it
// would still touch one (the point read-out still gives its value). Empty means "not drawn".
std::vector<QRectF> PlaceValueLabels(const std::vector<QPointF>& tops, const QStringList& texts, const QRect& area,
                                     const QFontMetrics& fm) {
  std::vector<QRectF> placed(tops.size());
  const double h = fm.height();
  // An empty QRectF intersects nothing, so labels that were skipped never block later ones.
  auto clear = [&placed](const QRectF& r, std::size_t upTo) {
    for (std::size_t j = 0; j < upTo; ++j)
      if (placed[j].intersects(r)) return false;
    return true;
  };
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const double w = fm.horizontalAdvance(texts[static_cast<int>(i)]) + 2;
    // A label wider or taller than the whole area is not placed at all.
    if (w > area.width() || h > area.height()) continue;
    // Centred on the bar, then clamped so the rectangle stays inside the area.
    const double left = std::clamp(tops[i].x() - w / 2, static_cast<double>(area.left()), area.right() - w);
    const double top = std::clamp(tops[i].y() - h - 1, static_cast<double>(area.top()), area.bottom() - h);
    // Two tries: first just above the bar top, then one text height lower but not below the area;
    // the first try clear of all earlier labels wins. Example: with h 15 and the first try at y
    // 100 blocked, the second try is at y 115.
    for (double y : {top, std::min(top + h, area.bottom() - h)}) {
      const QRectF r(left, y, w, h);
      if (clear(r, i)) {
        placed[i] = r;
        break;
      }
    }
  }
  return placed;
}

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plot"));
  setAccessibleName(Text("dsv.PlotTab"));
  setFocusPolicy(Qt::StrongFocus);
  // Mouse tracking makes mouseMoveEvent fire without a pressed button, which the read-out needs.
  setMouseTracking(true);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setMinimumSize(200, 150);
}

void PlotWidget::SetSeries(PlotSeries series) {
  series_ = std::move(series);
  // Spectra scale x by FrequencyAxisScale of the larger absolute end value; every other kind keeps
  // seconds with divisor 1.
  const double maxX = series_.x.empty() ? 0 : std::max(std::fabs(series_.x.front()), std::fabs(series_.x.back()));
  xScale_ = series_.kind == PlotKind::Spectrum ? FrequencyAxisScale(maxX) : AxisScale{1, "s"};
  // A new series always starts unzoomed.
  ResetView();
}

QRectF PlotWidget::DataBounds() const {
  const PlotView v = PlotDataBounds(series_);
  return QRectF(QPointF(v.x0, v.y0), QPointF(v.x1, v.y1));
}

void PlotWidget::ResetView() {
  view_ = DataBounds();
  update();
}

void PlotWidget::SetView(const QRectF& view) {
  auto tooNarrow = [](double lo, double hi) {
    // Rejects reversed or empty ranges, NaN (which fails hi > lo), infinite spans and spans below
    // 1e-9 of the larger magnitude. Example: 1000 to 1000.0000001 spans 1e-7, which is below 1e-6,
    // so the view stays as it was.
    return !(hi > lo) || !std::isfinite(hi - lo) || hi - lo < std::max(std::fabs(lo), std::fabs(hi)) * kMinRelativeSpan;
  };
  if (tooNarrow(view.left(), view.right()) || tooNarrow(view.top(), view.bottom())) return;
  view_ = view;
  update();
}

QRect PlotWidget::PlotArea() const {
  // Bars have no axis title below them but up to three lines of service name.
  const int bottom = series_.kind == PlotKind::Bars ? kBarLabelLines * fontMetrics().height() + 8 : kBottomMargin;
  // Both sizes are kept at 1 pixel or more, so the pixel-to-data mappings never divide by zero.
  return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
               std::max(1, height() - kTopMargin - bottom));
}

double PlotWidget::ToDataX(double px, const QRect& area) const {
  return view_.left() + (px - area.left()) / area.width() * view_.width();
}

double PlotWidget::ToDataY(double py, const QRect& area) const {
  // Pixel y grows downward while data y grows upward, so the area's top maps to view_.bottom(),
  // the highest value.
  return view_.bottom() - (py - area.top()) / area.height() * view_.height();
}

void PlotWidget::ZoomX(double factor, double anchorX) {
  const QRect area = PlotArea();
  // The data x under the anchor stays fixed while each side's distance to it is scaled; y is
  // untouched. Example: view 0 to 10, anchor at 5, factor 0.8 gives 1 to 9.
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
  // Outside the plot area, or with no data, the read-out is empty, which clears the label.
  if (series_.x.empty() || !area.contains(at.toPoint())) return {};
  // Only x decides the nearest point, and NearestPoint may return none.
  const auto i = NearestPoint(series_.x, ToDataX(at.x(), area));
  if (!i) return {};
  // Bars show their label in place of an x value.
  if (series_.kind == PlotKind::Bars) return Qs(series_.labels[*i]) + QStringLiteral(": ") + YText(series_.y[*i]);
  QString text = XText(series_.x[*i]) + QStringLiteral(": ") + YText(series_.y[*i]);
  // Marked points show their value with a "< " prefix.
  if (*i < series_.marked.size() && series_.marked[*i]) text = XText(series_.x[*i]) + QStringLiteral(": < ") + YText(series_.y[*i]);
  return text;
}

void PlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Render(painter, rect());
}

void PlotWidget::Render(QPainter& painter, const QRect& whole) const {
  painter.fillRect(whole, palette().color(QPalette::Base));
  // With no kind or no points, only the centred text is drawn.
  if (series_.kind == PlotKind::None || series_.x.empty()) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(whole, Qt::AlignCenter, Text("dsv.NoPlot"));
    return;
  }
  const QRect area = PlotArea();
  DrawAxes(painter, area);
  painter.save();
  // Clipping keeps zoomed data, bars and lines off the axis labels; restore removes it again.
  painter.setClipRect(area);
  if (series_.kind == PlotKind::Bars)
    DrawBars(painter, area);
  else
    DrawSeries(painter, area);
  auto hLine = [&](std::optional<double> value, const QColor& color, const QString& name) {
    if (!value) return;
    // This uses the same y mapping as the draw functions; an unset optional draws nothing.
    const double y = area.top() + (view_.bottom() - *value) / view_.height() * area.height();
    painter.setPen(QPen(color, 1, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.drawText(QPointF(area.left() + 4, y - 3), name);
  };
  hLine(series_.measRange, kRangeColor, Text("dsv.MeasRange"));
  hLine(series_.threshold, kThresholdColor, Text("dsv.Threshold"));
  DrawLimit(painter, area);
  painter.restore();
}

void PlotWidget::DrawLimit(QPainter& painter, const QRect& area) const {
  const auto& x = series_.limitX;
  const auto& y = series_.limitY;
  // A line needs at least two points and equal x and y counts.
  if (x.size() < 2 || x.size() != y.size()) return;
  auto px = [&](double v) { return area.left() + (v - view_.left()) / view_.width() * area.width(); };
  auto py = [&](double v) { return area.top() + (view_.bottom() - v) / view_.height() * area.height(); };
  QPainterPath path;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const QPointF p(px(x[i]), py(y[i]));
    if (i == 0) path.moveTo(p);
    else path.lineTo(p);
  }
  painter.setPen(QPen(kLimitColor, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  // The legend entry: a stroke of the curve's pen and the standard's name, top right.
  const QFontMetrics fm = painter.fontMetrics();
  const QString label = Qs(series_.limitLabel);
  const int width = fm.horizontalAdvance(label);
  // The legend text ends 8 pixels left of the area's right edge, one text line below its top. The
  // stroke runs from 28 to 6 pixels left of the text, raised by half the ascent so it lines up
  // with the middle of the text.
  const QPointF at(area.right() - width - 8, area.top() + fm.height() + 4);
  painter.drawLine(at + QPointF(-28, -fm.ascent() / 2.0), at + QPointF(-6, -fm.ascent() / 2.0));
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(at, label);
}

void PlotWidget::DrawAxes(QPainter& painter, const QRect& area) const {
  const QColor text = palette().color(QPalette::Text);
  const QColor grid = palette().color(QPalette::Mid);
  painter.setPen(text);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics fm = painter.fontMetrics();
  if (series_.kind != PlotKind::Bars) {
    // Ticks are found in data units, but their labels are divided by the axis scale's divisor, so
    // the labels match the unit in the spectrum title.
    for (double t : Ticks(view_.left(), view_.right())) {
      const double x = area.left() + (t - view_.left()) / view_.width() * area.width();
      painter.setPen(QPen(grid, 0, Qt::DotLine));
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
      painter.setPen(text);
      const QString label = Number(t / xScale_.divisor);
      painter.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + fm.height()), label);
    }
  } else {
    // Slot width is the pixels per bar index minus 4, at least 8. Example: 600 pixels over a view
    // 10 units wide gives 56.
    const int slot = std::max(8, static_cast<int>(area.width() / view_.width()) - 4);
    for (std::size_t i = 0; i < series_.labels.size(); ++i) {
      const double x = area.left() + (static_cast<double>(i) - view_.left()) / view_.width() * area.width();
      // Bars whose centre lies outside the area get no name.
      if (x < area.left() || x > area.right()) continue;
      const QStringList lines = BarLabelLines(Qs(series_.labels[i]), slot, fm);
      for (int l = 0; l < lines.size(); ++l)
        painter.drawText(QPointF(x - fm.horizontalAdvance(lines[l]) / 2.0, area.bottom() + (l + 1) * fm.height()),
                         lines[l]);
    }
  }
  for (double t : Ticks(view_.top(), view_.bottom())) {
    const double y = area.top() + (view_.bottom() - t) / view_.height() * area.height();
    painter.setPen(QPen(grid, 0, Qt::DotLine));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(text);
    const QString label = Number(t);
    // Y labels end 4 pixels left of the area and are centred on their tick by half the ascent.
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
  // The y title is drawn turned by -90 degrees about a point one text height from the left edge,
  // centred on the height of the area.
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
  // Binary search on x, which must be in ascending order, limits the work to the points inside the
  // view.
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
  // Up to two points per pixel column are joined directly; above that, each column is reduced to
  // its first, lowest, highest and last value. Example: 2000 visible points in a 600-pixel area
  // take the reduced path.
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
      // The vertical stroke sits in the middle of pixel column c; unused columns are skipped and
      // the line runs straight across them.
      const double cx = area.left() + static_cast<double>(c) + 0.5;
      // Entering each column at its first value and leaving at its last joins neighbouring columns
      // as the full line would.
      if (!started) path.moveTo(cx, py(s.first));
      else path.lineTo(cx, py(s.first));
      started = true;
      path.lineTo(cx, py(s.low));
      path.lineTo(cx, py(s.high));
      path.lineTo(cx, py(s.last));
    }
  }
  painter.drawPath(path);
  // Point marks are drawn only when no more points are visible than the area is pixels wide, so
  // they stay apart.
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
  // Bars grow from zero when zero is inside the view, otherwise from the view's lowest value, so
  // negative values point down.
  const double base = py(view_.top() <= 0 && 0 <= view_.bottom() ? 0.0 : view_.top());
  // Each bar is 70% of one index unit wide, 0.35 on each side.
  const double half = 0.35 * area.width() / view_.width();
  const QFontMetrics fm = painter.fontMetrics();
  std::vector<QPointF> tops;
  QStringList values;
  painter.save();
  painter.setClipRect(area);
  // Every bar is filled, with the clip hiding those off screen, but only bars whose centre is
  // inside the area add a top and a value, so the two lists stay aligned for PlaceValueLabels.
  for (std::size_t i = 0; i < series_.y.size(); ++i) {
    const double cx = px(static_cast<double>(i));
    const double top = py(series_.y[i]);
    painter.fillRect(QRectF(QPointF(cx - half, std::min(top, base)), QPointF(cx + half, std::max(top, base))),
                     kSeriesColor);
    if (cx < area.left() || cx > area.right()) continue;
    // The label anchor is the upper end of the bar, which is the base for negative values.
    tops.emplace_back(cx, std::min(top, base));
    values << YText(series_.y[i]);
  }
  const std::vector<QRectF> labels = PlaceValueLabels(tops, values, area, fm);
  painter.setPen(palette().color(QPalette::Text));
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (!labels[i].isEmpty()) painter.drawText(labels[i], Qt::AlignCenter, values[static_cast<int>(i)]);
  painter.restore();
}

void PlotWidget::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units; smaller deltas round to zero and do nothing. Backward notches give a
  // negative power and zoom out.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  ZoomX(std::pow(kWheelZoomStep, steps), event->position().x());
  event->accept();
}

void PlotWidget::mousePressEvent(QMouseEvent* event) {
  // Any button takes focus, so the keys work after a click; only the left button starts a band.
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  bandOrigin_ = event->position().toPoint();
  // The rubber band is created once and then reused.
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
  band_->setGeometry(QRect(bandOrigin_, QSize()));
  band_->show();
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
  if (band_ && band_->isVisible()) band_->setGeometry(QRect(bandOrigin_, event->position().toPoint()).normalized());
  // The read-out follows the mouse even while a band is being dragged.
  emit readoutChanged(ReadoutAt(event->position()));
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!band_ || !band_->isVisible() || event->button() != Qt::LeftButton) return;
  band_->hide();
  // The band is cut to the plot area before its size is checked.
  const QRect r = QRect(bandOrigin_, event->position().toPoint()).normalized().intersected(PlotArea());
  if (r.width() < kMinBandPixels || r.height() < kMinBandPixels) return;
  const QRect area = PlotArea();
  // The band's bottom pixel maps to the lower data y, so it becomes the rectangle's top() in data
  // terms.
  SetView(QRectF(QPointF(ToDataX(r.left(), area), ToDataY(r.bottom(), area)),
                 QPointF(ToDataX(r.right(), area), ToDataY(r.top(), area))));
}

void PlotWidget::keyPressEvent(QKeyEvent* event) {
  const QRect area = PlotArea();
  // The pan step is 10% of the visible x width.
  const double pan = view_.width() * kKeyPanFraction;
  switch (event->key()) {
    case Qt::Key_Plus: ZoomX(kWheelZoomStep, area.center().x()); break;
    case Qt::Key_Minus: ZoomX(1 / kWheelZoomStep, area.center().x()); break;
    case Qt::Key_Left: SetView(view_.translated(-pan, 0)); break;
    case Qt::Key_Right: SetView(view_.translated(pan, 0)); break;
    case Qt::Key_Home: ResetView(); break;
    // Other keys go to QWidget without being accepted, so they can propagate.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace zep::gui
