/*
 * Fills two combo boxes with the same list of sides and answers, through First and Second, the
 * item data of each choice: a negative constant for the fixed sides or a kept configuration's id.
 */
#include "gui/config_editor/CompareDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "app/Strings.h"
#include "datalog/UserDates.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

CCompareDlg::CCompareDlg(const std::vector<KeptConfiguration>& kept, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("cfged.CompareCaption"));
  auto* layout = new QFormLayout(this);
  const UserDateFormat dates = LoadUserDateFormat();
  // Both boxes get the same items: configuration, library, file, then each kept configuration in
  // the given order, and the meter last.
  for (QComboBox** box : {&first_, &second_}) {
    *box = new QComboBox(this);
    (*box)->addItem(Text("cfged.CompareConfiguration"), kConfiguration);
    (*box)->addItem(Text("cfged.CompareLibrary"), kLibrary);
    (*box)->addItem(Text("cfged.CompareFile"), kFile);
    // Each entry shows the id, the kept time converted from UTC text to local time in the user's
    // format, the serial number and the direction key.
    for (const KeptConfiguration& k : kept)
      (*box)->addItem(Qs(Substitute(LoadString("cfged.CompareKeptEntry"),
                                    {std::to_string(k.id), FormatUtcTextAsLocal(k.time, dates), k.serialNumber, ConfigDirectionKey(k.direction)})),
                      static_cast<qlonglong>(k.id));
    (*box)->addItem(Text("cfged.CompareMeter"), kMeter);
  }
  // Index 1 is the library, so by default the configuration is compared with the library.
  second_->setCurrentIndex(1);
  layout->addRow(Text("cfged.CompareFrom"), first_);
  layout->addRow(Text("cfged.CompareTo"), second_);
  // The '&' mnemonic marker is dropped so it is not read out as part of the name.
  first_->setAccessibleName(Text("cfged.CompareFrom").remove(QLatin1Char('&')));
  second_->setAccessibleName(Text("cfged.CompareTo").remove(QLatin1Char('&')));
  auto* buttons = new QDialogButtonBox(this);
  compare_ = buttons->addButton(Text("cfged.HistoryCompare"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
  compare_->setDefault(true);
}

// The stored item data comes back as is: the meter gives -4, and a kept entry with id 17 gives 17.
long long CCompareDlg::First() const { return first_->currentData().toLongLong(); }
long long CCompareDlg::Second() const { return second_->currentData().toLongLong(); }

}  // namespace zep::gui
