/*
 * Hosts one content page between a header strip and an optional footer strip. The constructor
 * makes the page a Qt child, collects its header and footer items, sizes each strip to the items'
 * highest row, then attaches and fills every item before sizing columns and placing children.
 * Geometry is set by hand in PlaceChildren rather than by a layout, and it is redone on each
 * resize together with the column widths. Update forwards each hint to the page and then to every
 * item, and measures the strips again after a dataset change or the end of an operation.
 */
#include "gui/dataset_view/MainDlg.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/Icons.h"
#include "gui/dataset_view/InfoItem.h"
#include "dataset_view/InfoItems.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {

constexpr int kMarginDlu = 7;
constexpr int kIconSize = 16;
// The icon plus 6 pixels of room: 22.
constexpr int kIconColumnWidth = kIconSize + 6;
constexpr int kCellPadding = 12;

// One more than the highest row index; for example, items on rows 0 and 2 need 3 rows, and an
// empty list needs 0.
int MaxRow(const InfoItemList& items) {
  int rows = 0;
  for (const auto& item : items) rows = std::max(rows, item->Row() + 1);
  return rows;
}

}  // namespace

CMainDlg::CMainDlg(std::unique_ptr<CEmbeddedDlg> page, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageHost"));
  setFocusPolicy(Qt::ClickFocus);
  const DialogUnits units(font());
  marginX_ = units.X(kMarginDlu);
  marginY_ = units.Y(kMarginDlu);
  if (page) {
    // The page now belongs to Qt's parent–child tree and is deleted with the host, so page_ must
    // not be deleted anywhere else.
    page_ = page.release();
    page_->setParent(this);
    page_->AddLeftItems(headerItems_);
    // Footer items are collected only when the page asks for a footer; an empty footer list means
    // no footer strip is created.
    if (page_->WantsFooter()) page_->AddRightItems(footerItems_);
    setFocusProxy(page_);
  }
  // The header always exists and has at least kHeaderMinRows rows, even with no page.
  header_ = CreateStrip(true, std::max(kHeaderMinRows, MaxRow(headerItems_)));
  if (!footerItems_.empty()) footer_ = CreateStrip(false, MaxRow(footerItems_));
  for (auto* items : {&headerItems_, &footerItems_})
    for (auto& item : *items) {
      // Items must be attached before CreateCells and Refresh, since SetCell does nothing while an
      // item's strip is null.
      item->Attach(items == &headerItems_ ? header_ : footer_);
      item->CreateCells();
      item->Refresh();
    }
  LayoutColumns(header_, true);
  if (footer_) LayoutColumns(footer_, false);
  PlaceChildren();
}

CMainDlg::~CMainDlg() = default;

QTableWidget* CMainDlg::CreateStrip(bool header, int rows) {
  const int columns = header ? kHeaderColumns : kFooterColumns;
  auto* strip = new QTableWidget(rows, columns, this);
  strip->setObjectName(header ? QStringLiteral("headerStrip") : QStringLiteral("footerStrip"));
  strip->setAccessibleName(header ? QStringLiteral("Header") : QStringLiteral("Footer"));
  strip->horizontalHeader()->hide();
  strip->verticalHeader()->hide();
  strip->setShowGrid(false);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setEditTriggers(QAbstractItemView::NoEditTriggers);
  strip->setSelectionMode(QAbstractItemView::NoSelection);
  strip->setFocusPolicy(Qt::NoFocus);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of one text line plus 4 pixels. With both scroll bars off, the fixed
  // strip height below (rows times this, plus 1) shows every row.
  strip->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  strip->setAutoFillBackground(true);
  strip->setBackgroundRole(QPalette::Window);
  strip->viewport()->setBackgroundRole(QPalette::Window);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      auto* cell = new QTableWidgetItem;
      cell->setFlags(Qt::ItemIsEnabled);
      cell->setTextAlignment(IsValueColumn(header, c) ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
      strip->setItem(r, c, cell);
    }
  // The header's top-left cell carries the application icon; its column is measured with
  // kIconColumnWidth.
  if (header) strip->item(0, 0)->setIcon(NamedIcon(QStringLiteral("zeptools")));
  strip->setIconSize(QSize(kIconSize, kIconSize));
  strip->setFixedHeight(rows * strip->verticalHeader()->defaultSectionSize() + 1);
  return strip;
}

// Measures each column's widest non-empty text in that cell's own font, adds kCellPadding, marks
// columns without text as empty, and lets StripColumnWidths share out the available width. For
// example, a widest text of 80 pixels gives a fit of 92.
void CMainDlg::LayoutColumns(QTableWidget* strip, bool header) {
  if (!strip) return;
  const int columns = strip->columnCount();
  std::vector<int> fit(static_cast<std::size_t>(columns), 0);
  std::vector<bool> empty(static_cast<std::size_t>(columns), true);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < strip->rowCount(); ++r) {
      const QTableWidgetItem* cell = strip->item(r, c);
      if (!cell || cell->text().isEmpty()) continue;
      empty[static_cast<std::size_t>(c)] = false;
      QFontMetrics metrics(cell->font());
      fit[static_cast<std::size_t>(c)] =
          std::max(fit[static_cast<std::size_t>(c)], metrics.horizontalAdvance(cell->text()) + kCellPadding);
    }
  const std::vector<int> widths =
      // The strip's own width: its viewport follows only once a hidden strip is shown.
      StripColumnWidths(header, fit, empty, strip->width() - 2 * strip->frameWidth(), kIconColumnWidth);
  for (int c = 0; c < columns; ++c) strip->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void CMainDlg::PlaceChildren() {
  // The header sits below the top margin and the footer above the bottom margin; the page takes
  // the height between them, never negative. For example, a 300-pixel host with 11-pixel margins,
  // a 40-pixel header and a 20-pixel footer leaves 218.
  const int w = std::max(0, width() - 2 * marginX_);
  int top = marginY_;
  header_->setGeometry(marginX_, top, w, header_->height());
  top += header_->height();
  int bottom = height() - marginY_;
  if (footer_) {
    footer_->setGeometry(marginX_, bottom - footer_->height(), w, footer_->height());
    bottom -= footer_->height();
  }
  if (page_) page_->setGeometry(marginX_, top, w, std::max(0, bottom - top));
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Column widths depend on the strip's new width, so children are placed before the columns are
  // laid out.
  PlaceChildren();
  LayoutColumns(header_, true);
  LayoutColumns(footer_, false);
}

void CMainDlg::mousePressEvent(QMouseEvent* event) {
  // A click on the host's empty area takes focus, which the focus proxy passes to the page when
  // there is one.
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(event);
}

void CMainDlg::Update(UpdateHint hint) {
  // The page refills its grid first, then the items rewrite their cells.
  if (page_) page_->OnDatasetUpdate(hint);
  for (auto& item : headerItems_) item->OnHint(hint);
  for (auto& item : footerItems_) item->OnHint(hint);
  if (hint == UpdateHint::CurrentDatasetChanged || hint == UpdateHint::OperationEnded) {
    // Widths are measured again because the new texts may be wider, narrower or empty.
    LayoutColumns(header_, true);
    LayoutColumns(footer_, false);
    header_->viewport()->update();
    if (footer_) footer_->viewport()->update();
  }
}

QString CMainDlg::StripText(bool header, int row, int column) const {
  QTableWidget* strip = header ? header_ : footer_;
  const QTableWidgetItem* cell = strip ? strip->item(row, column) : nullptr;
  // A missing footer or a cell outside the strip gives an empty string.
  return cell ? cell->text() : QString();
}

}  // namespace zep::gui
