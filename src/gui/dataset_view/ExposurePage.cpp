#include "gui/dataset_view/ExposurePage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/Strings.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/ExposureView.h"
#include "exposure/DatasetExposure.h"
#include "gui/dataset_view/PageCellDelegate.h"
#include "gui/dataset_view/PageModel.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

ExposurePage::ExposurePage(const CurrentDataset& current, QWidget* parent)
    : QWidget(parent),
      current_(current),
      offered_(ShippedStandards()),
      standard_(new QComboBox(this)),
      facts_(new QLabel(this)),
      grid_(new QTableView(this)),
      model_(new PageModel(this)),
      notes_(new QLabel(this)) {
  setObjectName(QStringLiteral("exposurePage"));
  auto* label = new QLabel(Text("exposure.StandardLabel"), this);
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
  grid_->setItemDelegate(new PageCellDelegate(grid_));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setTabKeyNavigation(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setWordWrap(false);

  auto* bar = new QHBoxLayout;
  bar->addWidget(label);
  bar->addWidget(standard_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(facts_);
  layout->addWidget(grid_, 1);
  layout->addWidget(notes_);
  connect(standard_, &QComboBox::currentIndexChanged, this, [this] {
    Evaluate();
    emit standardChanged();
  });
  setFocusProxy(standard_);
}

const ExposureStandard* ExposurePage::Standard() const {
  const QString name = standard_->currentData().toString();
  const auto* entry = offered_.FindStandard(Ss(name));
  return entry ? &entry->standard : nullptr;
}

void ExposurePage::Update(UpdateHint hint) {
  if (hint != UpdateHint::CurrentDatasetChanged && hint != UpdateHint::OperationEnded) return;
  const CDatasetData* dataset = current_.Dataset();
  if (!dataset) return;
  // The open documents' standards come before the shipped ones; they may have changed since.
  offered_ = OpenDocumentStandards();
  offered_.Append(ShippedStandards());
  // The dataset's own standard first (the default), then every one on offer.
  const QSignalBlocker block(standard_);
  standard_->clear();
  const std::string own = DatasetStandardName(*dataset);
  standard_->addItem(Qs(Substitute(LoadString("exposure.DatasetDefault"), {own})), Qs(own));
  for (const auto& e : offered_.standards)
    standard_->addItem(Qs(e.standard.longName + " (" + e.standard.shortName + ")"), Qs(e.standard.shortName));
  standard_->setCurrentIndex(0);
  Evaluate();
  emit standardChanged();
}

void ExposurePage::Evaluate() {
  const CDatasetData* dataset = current_.Dataset();
  if (!dataset) return;
  ExposureView view = BuildExposureView(*dataset, offered_, Ss(standard_->currentData().toString()), {});
  QStringList facts;
  for (const auto& f : view.facts) facts << Qs(f);
  facts_->setText(facts.join(QLatin1Char('\n')));
  facts_->setAccessibleName(facts_->text());
  QStringList notes;
  for (const auto& n : view.notes) notes << Qs(n);
  notes_->setText(notes.join(QLatin1Char('\n')));
  notes_->setAccessibleName(notes_->text());
  model_->SetTable(std::move(view.table));
  for (int c = 0; c + 1 < model_->columnCount(); ++c) grid_->resizeColumnToContents(c);
}

}  // namespace zep::gui
