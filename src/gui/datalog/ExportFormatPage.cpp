/*
 * Builds the CSV or the Excel format page of the export wizard: combo boxes for the column
 * separator (CSV only), the decimal symbol, the date/time pattern and one or many files.
 * OnCreatePage loads the stored format into loaded_, labels each list's first entry with the
 * system or default value, and selects the stored choices. Index 0 of the first three lists always
 * means "use the system or default value". Collect and CollectInto read the controls back into a
 * settings struct. NextPage saves them over freshly loaded settings and goes to page 178.
 */
#include "gui/datalog/ExportFormatPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>

#include "gui/widgets/GuiText.h"
#include "app/Strings.h"

namespace zep::gui {
namespace {

// Loads the named string and substitutes `value` into it; this gives the text of a list's first
// entry, which shows the value that index 0 stands for.
QString WithSetting(const char* name, const std::string& value) {
  return Qs(Substitute(LoadString(name), {value}));
}

// Makes the caption the list's buddy, so the caption's mnemonic focuses the list, and gives the
// list an accessible name taken from the caption.
QComboBox* AddRow(QFormLayout* form, const char* label, QWidget* parent) {
  auto* list = new QComboBox(parent);
  auto* caption = new QLabel(Text(label), parent);
  caption->setBuddy(list);
  list->setAccessibleName(AccessibleText(caption->text()));
  form->addRow(caption, list);
  return list;
}


}  // namespace

CExportFormatPage::CExportFormatPage(bool csv, QWidget* parent)
    : CWizardPage(csv ? kCsvTemplate : kExcelTemplate, parent), csv_(csv) {
  auto* form = new QFormLayout(this);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  if (csv_) {
    separator_ = AddRow(form, "wizard.ExportSeparatorLabel", this);
    // The entry order is 0 system, 1 comma, 2 semicolon, 3 tab. ShowSeparator and CollectInto map
    // indexes with this same order.
    separator_->addItems({QString(), Text("wizard.ExportComma"), Text("wizard.ExportSemicolon"), Text("wizard.ExportTabulator")});
  }
  decimal_ = AddRow(form, "wizard.ExportDecimalLabel", this);
  // The entry order is 0 system, 1 comma, 2 point, matching ShowDecimal and CollectInto.
  decimal_->addItems({QString(), Text("wizard.ExportComma"), Text("wizard.ExportPoint")});
  dateTime_ = AddRow(form, "wizard.ExportDateTimeLabel", this);
  // A placeholder whose text OnCreatePage sets to the default date and time format.
  dateTime_->addItem(QString());
  int count = 0;
  const char* const* names = DatePatternNames(count);
  // Each entry is "<pattern> HH:MM:SS". CollectInto splits the entry on spaces and only accepts
  // exactly two parts, so a pattern containing a space would fall back to the default.
  for (int i = 0; i < count; ++i) dateTime_->addItem(Qs(names[i]) + QStringLiteral(" HH:MM:SS"));
  output_ = AddRow(form, "wizard.ExportOutputLabel", this);
  output_->addItems({Text("wizard.ExportSingleFile"), Text("wizard.ExportSeparateFiles")});
}

void CExportFormatPage::OnCreatePage() {
  // loaded_ is kept so that Collect leaves every field this page does not show as it was loaded.
  loaded_ = LoadExportFormat();
  const ExportFormatParameters& p = loaded_;
  if (separator_) {
    separator_->setItemText(0, WithSetting("wizard.ExportSystemSetting", p.systemListSeparator));
    ShowSeparator(p);
  }
  decimal_->setItemText(0, WithSetting("wizard.ExportSystemSetting", p.systemDecimalPoint));
  ShowDecimal(p);
  dateTime_->setItemText(0, WithSetting("wizard.ExportDefaultSetting", p.defaultDateFormat + " " + p.defaultTimeFormat));
  int date = 0;
  // findText returns -1 when the stored pattern is not in the list; the max turns that into 0, the
  // default entry.
  if (!p.useDefaultDateTime) date = std::max(0, dateTime_->findText(Qs(p.dateFormat + " " + p.timeFormat)));
  dateTime_->setCurrentIndex(date);
  output_->setCurrentIndex(p.multipleFiles ? 1 : 0);
  // Only the CSV page links the two lists. SeparatorChanged runs once first, so the decimal symbol
  // starts out apart from the loaded separator. The connections are made after the initial
  // selections, so those selections trigger nothing.
  if (separator_) {
    SeparatorChanged();
    connect(separator_, &QComboBox::currentIndexChanged, this, &CExportFormatPage::SeparatorChanged);
    connect(decimal_, &QComboBox::currentIndexChanged, this, &CExportFormatPage::DecimalChanged);
  }
}

void CExportFormatPage::ShowSeparator(const ExportFormatParameters& p) {
  int index = 0;
  // An unrecognised stored separator maps to 0 and shows as the system setting.
  if (!p.useSystemSeparator) index = p.columnSeparator == "," ? 1 : p.columnSeparator == ";" ? 2 : p.columnSeparator == "\t" ? 3 : 0;
  // Blocking signals stops this programmatic change from firing DecimalChanged, which would redraw
  // the separator in turn.
  const QSignalBlocker block(separator_);
  separator_->setCurrentIndex(index);
}

void CExportFormatPage::ShowDecimal(const ExportFormatParameters& p) {
  int index = 0;
  if (!p.useSystemDecimalPoint) index = p.decimalPoint == "," ? 1 : p.decimalPoint == "." ? 2 : 0;
  const QSignalBlocker block(decimal_);
  decimal_->setCurrentIndex(index);
}

ExportFormatParameters CExportFormatPage::Collect() const { return CollectInto(loaded_); }

// A current index of 0, or -1 when nothing is selected, turns on the system value and leaves the
// stored string untouched. Example: a separator index of 2 sets useSystemSeparator to false and
// columnSeparator to ";".
ExportFormatParameters CExportFormatPage::CollectInto(ExportFormatParameters p) const {
  if (separator_) {
    const int s = separator_->currentIndex();
    p.useSystemSeparator = s <= 0;
    // A new string, not assign(): GCC 12 takes that for an overlapping copy (-Wrestrict).
    if (s > 0) p.columnSeparator = std::string(s == 1 ? "," : s == 2 ? ";" : "\t");
  }
  const int d = decimal_->currentIndex();
  p.useSystemDecimalPoint = d <= 0;
  if (d > 0) p.decimalPoint = std::string(d == 1 ? "," : ".");
  // The default is assumed unless the chosen entry splits into exactly two parts. For example,
  // "<pattern> HH:MM:SS" gives dateFormat <pattern> and timeFormat "HH:MM:SS".
  p.useDefaultDateTime = true;
  if (dateTime_->currentIndex() > 0) {
    const QStringList parts = dateTime_->currentText().split(QLatin1Char(' '));
    if (parts.size() == 2) {
      p.useDefaultDateTime = false;
      p.dateFormat = Ss(parts[0]);
      p.timeFormat = Ss(parts[1]);
    }
  }
  p.multipleFiles = output_->currentIndex() == 1;
  return p;
}

void CExportFormatPage::SeparatorChanged() {
  // The helper adjusts the decimal symbol against the new separator. ShowDecimal blocks signals,
  // so DecimalChanged does not run in turn.
  ExportFormatParameters p = Collect();
  KeepDecimalApartFromSeparator(p);
  ShowDecimal(p);
}

void CExportFormatPage::DecimalChanged() {
  ExportFormatParameters p = Collect();
  KeepSeparatorApartFromDecimal(p);
  ShowSeparator(p);
}

int CExportFormatPage::NextPage() {
  // Collects over the currently stored settings rather than loaded_, so fields outside this page,
  // such as the file type stored by the file-type page, come from what is saved now.
  SaveExportFormat(CollectInto(LoadExportFormat()));
  return 178;
}

}  // namespace zep::gui
