/*
 * Builds the exposure tab: a standard picker, uncertainty and calibration spin boxes, a facts
 * label, a grid and a notes label stacked in one column. A change of the picker, of either spin
 * box or of an extrapolation cell runs Evaluate. Evaluate asks BuildExposureView for the current
 * dataset's figures under the picked standard and the current settings, writes the facts and
 * notes, and hands the table to ExposureModel. Update refills the picker from the open documents
 * and the shipped library, but only when the dataset changed or an operation ended. ExposureModel
 * wraps PageModel and appends one editable column holding a session-wide factor for each service
 * row.
 */
#include "gui/dataset_view/ExposurePage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "datalog/DatasetSettingTable.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/ExposureView.h"
#include "exposure/DatasetExposure.h"
#include "exposure/ExposureSettings.h"
#include "gui/dataset_view/PageCellDelegate.h"
#include "gui/dataset_view/PageModel.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

// The page's table with one more column: the extrapolation factor of each service row, editable.
class ExposureModel : public PageModel {
 public:
  using PageModel::PageModel;
  // Called (later, not while the view edits) when the user changed a factor.
  std::function<void()> changed;

  // The service names are stored before the base reset, so columnCount, data and flags already see
  // the new list when the view re-reads the model after endResetModel.
  void SetTable(std::unique_ptr<PageTable> table, std::vector<std::string> services) {
    services_ = std::move(services);
    PageModel::SetTable(std::move(table));
  }
  // The factor column is added only when there is at least one service. For example, a base table
  // of 4 columns with 3 services gives 5 columns; with no services it stays 4.
  int columnCount(const QModelIndex& parent = {}) const override {
    return PageModel::columnCount(parent) + (services_.empty() ? 0 : 1);
  }
  // Cells left of the factor column come from the base table. Factor cells below the last service
  // row are blank. A service row's factor cell shows the stored value formatted with one decimal
  // and hands the raw double to the editor.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!IsFactor(index)) return PageModel::data(index, role);
    if (index.row() >= static_cast<int>(services_.size())) return {};
    const double db = Factor(index.row());
    if (role == Qt::EditRole) return db;
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return Qs(FormatFixed(db, 1));
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  // Only the display title of the added column is replaced. Its section index equals the base
  // column count, so every other section and role falls through to the base table.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && section == Base() && !services_.empty() && role == Qt::DisplayRole)
      return Text("exposure.ColExtrapolation");
    return PageModel::headerData(section, orientation, role);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!IsFactor(index)) return PageModel::flags(index);
    // Factor cells past the services list are enabled but not editable, so the grid's edit
    // triggers open an editor only on service rows.
    if (index.row() >= static_cast<int>(services_.size())) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Only edit-role writes to a service row's factor are accepted; anything else leaves the cell
    // as it was.
    if (role != Qt::EditRole || !IsFactor(index) || index.row() >= static_cast<int>(services_.size())) return false;
    bool ok = false;
    // A comma is read as a decimal point, so the text "2,5" becomes 2.5.
    const double db = value.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // A parse failure, NaN (the negated <= test is true for it) or a magnitude above
    // kMaxExtrapolationDb is refused. The factor is stored by service name, not by row, so it
    // follows the service when rows are rebuilt.
    if (!ok || !(std::fabs(db) <= kMaxExtrapolationDb)) return false;
    SetSessionExtrapolationDb(services_[static_cast<std::size_t>(index.row())], db);
    // The table is rebuilt with the new figures once the editor has closed.
    QTimer::singleShot(0, this, [this] {
      if (changed) changed();
    });
    return true;
  }

 private:
  // The base table's column count, which is also the index of the added factor column.
  int Base() const { return PageModel::columnCount(); }
  bool IsFactor(const QModelIndex& index) const { return index.isValid() && !services_.empty() && index.column() == Base(); }
  // Looks up the row's service name among the session's factors; a service with no stored entry
  // reads 0.
  double Factor(int row) const {
    const auto& factors = SessionExtrapolationDb();
    const auto it = factors.find(services_[static_cast<std::size_t>(row)]);
    return it == factors.end() ? 0.0 : it->second;
  }
  // Service names in the order of the evaluated result's rows; an empty list means there is no
  // factor column.
  std::vector<std::string> services_;
};

// offered_ starts with the shipped standards only; Update later replaces it with the open
// documents' standards followed by the shipped ones.
ExposurePage::ExposurePage(const CurrentDataset& current, QWidget* parent)
    : QWidget(parent),
      current_(current),
      offered_(ShippedStandards()),
      standard_(new QComboBox(this)),
      uncertainty_(new QDoubleSpinBox(this)),
      calibration_(new QSpinBox(this)),
      facts_(new QLabel(this)),
      grid_(new QTableView(this)),
      model_(new ExposureModel(this)),
      notes_(new QLabel(this)) {
  setObjectName(QStringLiteral("exposurePage"));
  auto* label = new QLabel(Text("exposure.StandardLabel"), this);
  // The buddy link lets the label's mnemonic move focus to the picker, and the picker's accessible
  // name is derived from the same label text.
  label->setBuddy(standard_);
  standard_->setObjectName(QStringLiteral("exposureStandard"));
  standard_->setAccessibleName(AccessibleText(label->text()));
  facts_->setObjectName(QStringLiteral("exposureFacts"));
  notes_->setObjectName(QStringLiteral("exposureNotes"));
  notes_->setWordWrap(true);
  for (QLabel* text : {facts_, notes_}) {
    // Read by a screen reader from the keyboard like the grid's cells.
    text->setFocusPolicy(Qt::TabFocus);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  grid_->setObjectName(QStringLiteral("exposureGrid"));
  grid_->setAccessibleName(Text("exposure.Tab"));
  grid_->setModel(model_);
  // The delegate draws the top line of total rows and also creates the editors for the factor
  // cells.
  grid_->setItemDelegate(new PageCellDelegate(grid_));
  // Only the extrapolation column takes an edit (its flags say so).
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Evaluate reads the dataset and the settings afresh, so the callback needs no arguments.
  model_->changed = [this] { Evaluate(); };
  // Tab leaves the grid instead of walking its cells, so keyboard focus reaches the notes label
  // after it.
  grid_->setTabKeyNavigation(false);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setWordWrap(false);

  uncertainty_->setObjectName(QStringLiteral("exposureUncertainty"));
  uncertainty_->setRange(0, kMaxUncertaintyDb);
  uncertainty_->setDecimals(1);
  uncertainty_->setSingleStep(0.5);
  // Both spin boxes are set from the stored settings before their valueChanged connections exist,
  // so these initial values are neither written back nor evaluated.
  uncertainty_->setValue(MeasurementUncertaintyDb());
  calibration_->setObjectName(QStringLiteral("exposureCalibration"));
  calibration_->setRange(1, kMaxCalibrationMonths);
  calibration_->setValue(CalibrationIntervalMonths());
  auto* uncertaintyLabel = new QLabel(Text("exposure.UncertaintyLabel"), this);
  auto* calibrationLabel = new QLabel(Text("exposure.CalibrationLabel"), this);
  uncertaintyLabel->setBuddy(uncertainty_);
  calibrationLabel->setBuddy(calibration_);
  uncertainty_->setAccessibleName(AccessibleText(uncertaintyLabel->text()));
  calibration_->setAccessibleName(AccessibleText(calibrationLabel->text()));

  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(standard_, 1);
  // One row each: the pane beside the dataset list is narrow.
  auto* corrections = new QGridLayout;
  corrections->addWidget(uncertaintyLabel, 0, 0);
  corrections->addWidget(uncertainty_, 0, 1);
  corrections->addWidget(calibrationLabel, 1, 0);
  corrections->addWidget(calibration_, 1, 1);
  // The empty third column takes all spare width, so the labels and spin boxes keep their natural
  // size on the left.
  corrections->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(corrections);
  layout->addWidget(facts_);
  // Only the grid stretches; the bars, facts and notes keep their preferred heights.
  layout->addWidget(grid_, 1);
  layout->addWidget(notes_);
  // The figures are evaluated before the signal is emitted, so listeners of standardChanged find
  // the grid already showing the new standard.
  connect(standard_, &QComboBox::currentIndexChanged, this, [this] {
    Evaluate();
    emit standardChanged();
  });
  // Settings: kept at once, and the figures follow.
  connect(uncertainty_, &QDoubleSpinBox::valueChanged, this, [this](double db) {
    SetMeasurementUncertaintyDb(db);
    Evaluate();
  });
  connect(calibration_, &QSpinBox::valueChanged, this, [this](int months) {
    SetCalibrationIntervalMonths(months);
    Evaluate();
  });
  // Focusing the page moves focus into the standard picker.
  setFocusProxy(standard_);
}

const ExposureStandard* ExposurePage::Standard() const {
  // The picked entry's data is looked up in offered_; the first entry carries the dataset's own
  // standard name, so the result is null whenever that name is not in the set.
  const QString name = standard_->currentData().toString();
  const auto* entry = offered_.FindStandard(Ss(name));
  return entry ? &entry->standard : nullptr;
}

void ExposurePage::Update(UpdateHint hint) {
  // Other hints leave the page unchanged; with no current dataset the picker and figures also stay
  // as they were.
  if (hint != UpdateHint::CurrentDatasetChanged && hint != UpdateHint::OperationEnded) return;
  const CDatasetData* dataset = current_.Dataset();
  if (!dataset) return;
  // The open documents' standards come before the shipped ones; they may have changed since.
  offered_ = OpenDocumentStandards();
  // Assigning and then appending replaces the whole set, so the shipped standards from the
  // constructor or an earlier update are not kept twice.
  offered_.Append(ShippedStandards());
  // The dataset's own standard first (the default), then every one on offer.
  const QSignalBlocker block(standard_);
  standard_->clear();
  const std::string own = DatasetStandardName(*dataset);
  // Entry 0 carries the dataset's standard name as its data, the key that Standard() and Evaluate
  // look up, so it is handled like any other choice.
  standard_->addItem(Qs(Substitute(LoadString("exposure.DatasetDefault"), {own})), Qs(own));
  for (const auto& e : offered_.standards)
    standard_->addItem(Qs(e.standard.longName + " (" + e.standard.shortName + ")"), Qs(e.standard.shortName));
  // Every update returns the picker to the dataset default and drops any earlier choice.
  standard_->setCurrentIndex(0);
  Evaluate();
  emit standardChanged();
}

void ExposurePage::Evaluate() {
  // Everything visible is rebuilt from scratch; without a current dataset nothing is touched.
  const CDatasetData* dataset = current_.Dataset();
  if (!dataset) return;
  ExposureView view =
      BuildExposureView(*dataset, offered_, Ss(standard_->currentData().toString()), ExposureOptionsFromSettings());
  QStringList facts;
  for (const auto& f : view.facts) facts << Qs(f);
  facts_->setText(facts.join(QLatin1Char('\n')));
  // The accessible name mirrors the text, so a screen reader announces the label's full contents
  // when it takes focus.
  facts_->setAccessibleName(facts_->text());
  QStringList notes;
  for (const auto& n : view.notes) notes << Qs(n);
  notes_->setText(notes.join(QLatin1Char('\n')));
  notes_->setAccessibleName(notes_->text());
  // Services (spectrum, TAB) take an extrapolation factor; cells and single values do not.
  std::vector<std::string> services;
  // For an unevaluated result or any other type the list stays empty and the model shows no factor
  // column. Otherwise row i of the result names the service of grid row i.
  if (view.result.evaluated && (view.result.typeCode == dstype::kSpec || view.result.typeCode == dstype::kTab))
    for (const auto& row : view.result.rows) services.push_back(row.name);
  model_->SetTable(std::move(view.table), std::move(services));
  // Every column except the last is fitted to its contents; the last one stretches. For example,
  // with 5 columns, columns 0 to 3 are fitted and column 4 takes the rest.
  for (int c = 0; c + 1 < model_->columnCount(); ++c) grid_->resizeColumnToContents(c);
}

}  // namespace zep::gui
