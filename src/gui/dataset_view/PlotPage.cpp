/*
 * Hosts the plot of the current dataset under a button bar with reset zoom, save image, a
 * limit-curve check box and a selectable read-out label. Update rebuilds the series from
 * CurrentDataset, then ShowLimit adds or removes the exposure limit curve on a copy of the plot's
 * series and hands it back through PlotWidget::SetSeries, so the plot widget keeps the only copy
 * of the data. The read-out label is fed by the widget's readoutChanged signal. SaveImage renders
 * the same widget onto an SVG generator or a PNG image.
 */
#include "gui/dataset_view/PlotPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include "base/Text.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/ExposureView.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "gui/widgets/SaveName.h"
#include "gui/app/MainStatusBar.h"
#include "datalog/DatasetTree.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {
// Accessible names are taken from the visible button and check box texts after passing them
// through StripMnemonic.
QString Plain(const QString& text) { return Qs(StripMnemonic(Ss(text))); }
}  // namespace

PlotPage::PlotPage(const CurrentDataset& current, QWidget* parent)
    : QWidget(parent),
      current_(current),
      plot_(new PlotWidget(this)),
      readout_(new QLabel(this)),
      reset_(new QPushButton(Text("dsv.ResetZoom"), this)),
      save_(new QPushButton(Text("dsv.SaveImage"), this)),
      limit_(new QCheckBox(Text("exposure.ShowLimit"), this)) {
  setObjectName(QStringLiteral("plotPage"));
  reset_->setAccessibleName(Plain(reset_->text()));
  save_->setAccessibleName(Plain(save_->text()));
  limit_->setObjectName(QStringLiteral("plotLimit"));
  limit_->setAccessibleName(Plain(limit_->text()));
  // The box starts checked, so a standard passed to SetLimit shows its curve at once.
  limit_->setChecked(true);
  readout_->setObjectName(QStringLiteral("plotReadout"));
  // No fixed name: a screen reader then reads the value shown; the description says what it is.
  readout_->setAccessibleDescription(QStringLiteral("Point"));
  // Tab focus together with keyboard selection lets a keyboard user reach the read-out and copy
  // its value.
  readout_->setFocusPolicy(Qt::TabFocus);
  readout_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* bar = new QHBoxLayout;
  bar->addWidget(reset_);
  bar->addWidget(save_);
  bar->addWidget(limit_);
  bar->addSpacing(12);
  bar->addWidget(readout_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(plot_, 1);
  connect(reset_, &QPushButton::clicked, plot_, &PlotWidget::ResetView);
  connect(save_, &QPushButton::clicked, this, &PlotPage::OnSaveImage);
  // The toggled state is dropped here; ShowLimit reads isChecked itself.
  connect(limit_, &QCheckBox::toggled, this, [this] { ShowLimit(); });
  connect(plot_, &PlotWidget::readoutChanged, readout_, &QLabel::setText);
  // Focus given to the page goes to the plot, where the zoom and pan keys are handled.
  setFocusProxy(plot_);
}

void PlotPage::Update(UpdateHint hint) {
  // Other hints leave the plot, its zoom and the read-out untouched.
  if (hint != UpdateHint::CurrentDatasetChanged && hint != UpdateHint::OperationEnded) return;
  plot_->SetSeries(BuildPlotSeries(current_));
  // The old read-out named a point of the previous series; it is refilled on the next mouse move.
  readout_->clear();
  // The fresh series goes through ShowLimit so the limit curve, when enabled, follows the new x
  // range and unit; this calls SetSeries a second time.
  ShowLimit();
}

void PlotPage::SetLimit(const ExposureStandard* standard) {
  standard_ = standard;
  ShowLimit();
}

void PlotPage::ShowLimit() {
  // Works on a copy whose old limit fields are cleared first, so unchecking the box or passing a
  // null standard removes the curve. Every call ends in SetSeries, which resets the view, so
  // toggling the box or changing the standard also drops any zoom.
  PlotSeries series = plot_->Series();
  series.limitX.clear();
  series.limitY.clear();
  series.limitLabel.clear();
  const CDatasetData* dataset = current_.Dataset();
  // Bars and empty series get no curve; otherwise the curve runs from the first to the last x
  // value in the series' own unit.
  if (standard_ && dataset && limit_->isChecked() && !series.x.empty() && series.kind != PlotKind::Bars) {
    const LimitCurve curve = BuildLimitCurve(*dataset, *standard_, series.x.front(), series.x.back(), series.unit);
    series.limitX = curve.x;
    series.limitY = curve.y;
    series.limitLabel = Ss(Text("exposure.LimitCurve")) + ": " + standard_->longName;
  }
  // The view takes the curve in, so that a limit far above the values is seen.
  plot_->SetSeries(std::move(series));
}

bool PlotPage::SaveImage(const QString& path) const {
  // Both formats use the widget's current pixel size, because Render lays out the axes from
  // PlotArea, which is computed from the widget rather than from the target rectangle.
  const QSize size = plot_->size();
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(Text("dsv.PlotTab"));
    QPainter painter;
    // begin fails when the generator cannot start on its file; the result of end becomes the
    // return value.
    if (!painter.begin(&svg)) return false;
    plot_->Render(painter, QRect(QPoint(0, 0), size));
    return painter.end();
  }
  // Any name not ending in .svg is written as PNG data, whatever its suffix.
  QImage image(size, QImage::Format_ARGB32);
  QPainter painter(&image);
  plot_->Render(painter, image.rect());
  painter.end();
  return image.save(path, "PNG");
}

void PlotPage::OnSaveImage() {
  QString selected;
  const CDatasetNode* entry = current_.Entry();
  const CDeviceNode* device = entry ? entry->DeviceNode() : nullptr;
  // Without an entry or a device, an empty serial is passed to SuggestedSavePath.
  const std::string serial = device ? device->Device().SerialNumber() : std::string();
  QString path = QFileDialog::getSaveFileName(this, Text("dsv.SaveImageTitle"), SuggestedSavePath({}, serial, ".png"),
                                              Text("dsv.ImageFilter"), &selected);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  // A name typed without a suffix gets one from the chosen filter: .svg when the filter text
  // contains svg, .png otherwise. A suffix the user typed is kept even when it differs from the
  // filter.
  if (QFileInfo(path).suffix().isEmpty())
    path += selected.contains(QStringLiteral("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  if (!SaveImage(path)) {
    ShowProgramMessage(Text("dsv.ImageFailed"), mb::kOk | mb::kIconStop);
    return;
  }
  ShowSavedInStatusBar(path);
}

}  // namespace zep::gui
