/*
 * Builds the dialog that lists the differences between two configurations. It holds an opening
 * line, then a tree with one expanded node per table that has any counted change, and under each
 * node one line per change text of that table. An optional backup note follows, then either Send
 * and Cancel or a single Close button.
 */
#include "gui/config_editor/SendDiffDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Strings.h"
#include "config/ConfigStrings.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

CSendDiffDlg::CSendDiffDlg(const ConfigComparison& comparison, const QString& backupNote, QWidget* parent,
                           bool offerSend, const QString& introText)
    : QDialog(parent) {
  // With offerSend the opening line says whether anything changes. Without it, an equal comparison
  // gets its own line and any other shows introText, even when that is empty.
  setWindowTitle(offerSend ? Text("cfged.SendDiffCaption") : Text("cfged.CompareCaption"));
  auto* layout = new QVBoxLayout(this);
  QString opening = comparison.Equal() ? Text("cfged.SendDiffNone") : Text("cfged.SendDiffIntro");
  if (!offerSend) opening = comparison.Equal() ? Text("cfged.CompareEqual") : introText;
  auto* intro = new QLabel(opening, this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderHidden(true);
  tree_->setAccessibleName(Text("cfged.SendDiffListName"));
  tree_->setRootIsDecorated(true);
  // Tables follow the order of kAllTableKinds. A table whose counts total zero is left out,
  // together with any change lines of that table.
  for (TableKind kind : kAllTableKinds) {
    const auto& counts = comparison.counts[static_cast<size_t>(ToInt(kind))];
    if (counts.Total() == 0) continue;
    auto* table = new QTreeWidgetItem(
        tree_, {Qs(Substitute(LoadString(str::kDiffTableLine), {TableCaption(kind), ComparisonCountsText(counts)}))});
    for (const auto& change : comparison.changes)
      if (change.table == kind) new QTreeWidgetItem(table, {Qs(change.text)});
    table->setExpanded(true);
  }
  tree_->setMinimumSize(560, 260);
  layout->addWidget(tree_, 1);
  if (!backupNote.isEmpty()) {
    auto* note = new QLabel(backupNote, this);
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  // Send has AcceptRole, so it closes with Accepted; Cancel and Close reject.
  auto* buttons = new QDialogButtonBox(this);
  if (offerSend) {
    send_ = buttons->addButton(Text("cfged.SendDiffSend"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  } else {
    cancel_ = buttons->addButton(QDialogButtonBox::Close);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Nothing is written unless the user says so.
  cancel_->setDefault(true);
  cancel_->setFocus();
}

}  // namespace zep::gui
