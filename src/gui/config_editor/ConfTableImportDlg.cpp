/*
 * Lets the user choose how text lines are split for a table import: separator, first and last
 * line, and which split column feeds each of up to three table fields. Every change of these
 * fields calls Refresh, which rebuilds the preview, checks the selection against the item and
 * table, marks chosen lines and column heads in the preview model, and sets OK and the summary.
 * Selection reads the fields' raw texts, and Tokens collects the values from the preview of the
 * last Refresh.
 */
#include "gui/config_editor/ConfTableImportDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "app/Strings.h"
#include "config/ConfigNumbers.h"
#include "gui/config_editor/ImportPreviewModel.h"
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {
namespace {

// One label per import field, each filled with that field's caption; three, as kMaxImportColumns.
constexpr std::string_view kColumnLabels[] = {"config.ImportColumn1", "config.ImportColumn2", "config.ImportColumn3"};
constexpr int kMaxImportColumns = 3;
constexpr int kPreviewWidthChars = 72;
constexpr int kPreviewLines = 12;

// Loads the named string and substitutes the arguments in order.
QString Filled(std::string_view name, std::initializer_list<std::string_view> args) {
  return Qs(Substitute(LoadString(name), args));
}

QLineEdit* DigitsEdit(QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  // Accepts only digits or nothing, so an empty field reaches the check as an empty string; the
  // width fits about eight digits.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
  return edit;
}

}  // namespace

CConfTableImportDlg::CConfTableImportDlg(const CTableItem& item, int table, std::vector<std::string> lines,
                                         QWidget* parent)
    : QDialog(parent), item_(item), table_(table), lines_(std::move(lines)), captions_(item.GetImportColumns()) {
  setWindowTitle(Text("config.ImportCaption"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* form = new QGridLayout;
  // Puts the label in column 0 and the field in column 1 of grid row `line`, makes the label the
  // field's buddy and uses its text as the accessible name.
  auto addField = [&](int line, const QString& labelText, QWidget* field) {
    auto* label = new QLabel(labelText, this);
    label->setBuddy(field);
    field->setAccessibleName(AccessibleText(labelText));
    form->addWidget(label, line, 0);
    form->addWidget(field, line, 1, Qt::AlignLeft);
  };

  separator_ = new QComboBox(this);
  // The system separator character is shown inside the first item's text.
  const std::string system(1, SeparatorChar(ImportSeparator::System));
  // The item order must follow ImportSeparator, because Refresh casts the current index straight
  // to it; index 0 is the system separator.
  separator_->addItems({Filled("config.ImportSystemSeparator", {system}), Text("config.ImportComma"),
                        Text("config.ImportSemicolon"), Text("config.ImportTab")});
  addField(0, Text("config.ImportSeparator"), separator_);
  start_ = DigitsEdit(this, QStringLiteral("1"));
  addField(1, Text("config.ImportStart"), start_);
  // Preset to cover every line: with 40 lines the range is 1 to 40.
  end_ = DigitsEdit(this, QString::number(lines_.size()));
  addField(2, Text("config.ImportEnd"), end_);
  // At most three field edits even when the item has more captions; their defaults 1, 2 and 3 map
  // the fields to the first columns.
  const int fieldCount = std::min(static_cast<int>(captions_.size()), kMaxImportColumns);
  for (int i = 0; i < fieldCount; ++i) {
    auto* edit = DigitsEdit(this, QString::number(i + 1));
    addField(3 + i, Filled(kColumnLabels[i], {captions_[static_cast<size_t>(i)]}), edit);
    columns_.push_back(edit);
  }
  form->setColumnStretch(1, 1);

  model_ = new ImportPreviewModel(this);
  view_ = new QTableView(this);
  view_->setModel(model_);
  view_->setAccessibleName(Text("rows.ImportPreview"));
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setTabKeyNavigation(false);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  const QFontMetrics metrics = fontMetrics();
  view_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * kPreviewWidthChars,
                        metrics.height() * kPreviewLines);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // Strong focus lets keyboard users reach the summary and select its text.
  summary_->setFocusPolicy(Qt::StrongFocus);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(Text("app.ButtonOk"), QDialogButtonBox::AcceptRole);
  ok_->setDefault(true);
  QPushButton* cancel = buttons->addButton(Text("app.ButtonCancel"), QDialogButtonBox::RejectRole);
  for (QPushButton* b : {ok_, cancel}) b->setAccessibleName(AccessibleText(b->text()));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(view_, 1);
  layout->addWidget(summary_);
  layout->addWidget(buttons);

  connect(separator_, &QComboBox::currentIndexChanged, this, &CConfTableImportDlg::Refresh);
  for (QLineEdit* edit : {start_, end_}) connect(edit, &QLineEdit::textChanged, this, &CConfTableImportDlg::Refresh);
  for (QLineEdit* edit : columns_) connect(edit, &QLineEdit::textChanged, this, &CConfTableImportDlg::Refresh);
  // Builds the first preview before the dialog is shown.
  Refresh();
}

ImportSelection CConfTableImportDlg::Selection() const {
  ImportSelection selection;
  selection.firstRow = Ss(start_->text());
  selection.lastRow = Ss(end_->text());
  for (const QLineEdit* edit : columns_) selection.columns.push_back(Ss(edit->text()));
  return selection;
}

std::vector<std::string> CConfTableImportDlg::Tokens() const {
  // Uses the preview of the last Refresh and the item's full caption count, not the number of
  // field edits.
  return CollectImportTokens(Selection(), preview_, captions_.size());
}

void CConfTableImportDlg::Refresh() {
  preview_ = BuildImportPreview(lines_, SeparatorChar(static_cast<ImportSeparator>(separator_->currentIndex())));
  const ImportSelection selection = Selection();
  const ImportCheck check = CheckImport(item_, table_, selection, preview_);

  std::vector<QString> heads;
  // Heads are numbered from 1 to match the numbers typed in the fields.
  for (size_t c = 0; c < preview_.columnCount; ++c) heads.push_back(QString::number(c + 1));
  if (check.valid) {
    // Runs only when the check passed; reading *column and indexing heads with it rely on a passed
    // check meaning each field holds a column number from 1 to columnCount. If the second field
    // holds 3 and its caption is B, head 3 becomes "3 B".
    for (size_t i = 0; i < columns_.size(); ++i) {
      auto column = ReadInteger(selection.columns[i]);
      auto& head = heads[static_cast<size_t>(*column - 1)];
      head += QLatin1Char(' ') + Qs(captions_[i]);
    }
  }
  std::vector<bool> chosen(lines_.size());
  // Line numbers are passed 1-based, as typed in the start and end fields.
  for (size_t line = 0; line < lines_.size(); ++line) chosen[line] = IsLineChosen(selection, static_cast<int>(line + 1));
  model_->Show(preview_, std::move(heads), std::move(chosen));

  // OK follows the check; an invalid selection also leaves the summary empty.
  ok_->setEnabled(check.valid);
  summary_->setText(SummaryText(check));
  summary_->setAccessibleName(summary_->text());
}

QString CConfTableImportDlg::SummaryText(const ImportCheck& check) const {
  if (!check.valid) return {};
  // The first line gives addable and chosen rows; the first refused line with its reason follows
  // when there is one, then the full notice when the maximum was reached.
  QString text = Filled("rows.ImportCount", {std::to_string(check.addable), std::to_string(check.chosenRows)});
  if (check.firstRefusedLine > 0)
    text += QLatin1Char('\n') + Filled("rows.ImportFirstRefused", {std::to_string(check.firstRefusedLine), check.reason});
  if (check.reachedMax) text += QLatin1Char('\n') + Text("rows.ImportFull");
  return text;
}

}  // namespace zep::gui
