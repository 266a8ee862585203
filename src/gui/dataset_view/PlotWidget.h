#pragma once
// The plot of the current dataset drawn with QPainter: a spectrum, a time series, a history or bars.
// Large series are reduced to the lowest and highest value per pixel column before drawing. Zoom
// with the wheel or a rubber band, reset with Home, read the nearest point under the mouse.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "dataset_view/PlotData.h"

#include <QStringList>
#include <vector>

class QFontMetrics;
class QRubberBand;

namespace zep::gui {

// Placement of the bar plot's texts, kept apart from the drawing.
QStringList BarLabelLines(const QString& label, int width, const QFontMetrics& fm);
std::vector<QRectF> PlaceValueLabels(const std::vector<QPointF>& tops, const QStringList& texts, const QRect& area,
                                     const QFontMetrics& fm);

class PlotWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PlotWidget(QWidget* parent = nullptr);

  void SetSeries(PlotSeries series);
  const PlotSeries& Series() const { return series_; }
  // The shown ranges (x in the series' own units).
  QRectF View() const { return view_; }
  void SetView(const QRectF& view);
  void ResetView();
  // Zooms by `factor` (below 1 zooms in) around the data point at widget x `anchorX`.
  void ZoomX(double factor, double anchorX);
  // The read-out text of the point nearest to widget position `at` ("" when none).
  QString ReadoutAt(const QPointF& at) const;
  // The plot area inside the axes.
  QRect PlotArea() const;
  // Paints the plot onto any device (the widget, an image, an SVG file).
  void Render(QPainter& painter, const QRect& area) const;

 signals:
  void readoutChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRectF DataBounds() const;
  double ToDataX(double px, const QRect& area) const;
  double ToDataY(double py, const QRect& area) const;
  QString XText(double x) const;
  QString YText(double y) const;
  void DrawAxes(QPainter& painter, const QRect& area) const;
  void DrawSeries(QPainter& painter, const QRect& area) const;
  void DrawBars(QPainter& painter, const QRect& area) const;
  void DrawLimit(QPainter& painter, const QRect& area) const;

  PlotSeries series_;
  AxisScale xScale_;
  QRectF view_;
  QRubberBand* band_ = nullptr;
  QPoint bandOrigin_;
};

}  // namespace zep::gui
