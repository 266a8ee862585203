/*
 * Builds the communication settings dialog from the stored CommParameters and writes them back
 * only on accept. The constructor fills the port list (the given ports, else the enumerated ones,
 * else the fallback names) and selects the stored port and baud rate. The two radio buttons switch
 * the manual group on and off through EnableManual. accept reloads the stored parameters so that
 * fields the dialog does not show survive, overwrites the shown ones, saves them, and then starts
 * or stops the wire trace.
 */
#include "gui/link/CommDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <charconv>
#include <filesystem>

#include "app/AppStrings.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Strings.h"
#include "link/CommParameters.h"
#include "link/PortList.h"
#include "link/SerialPort.h"
#include "link/WireTrace.h"

namespace zep::gui {
namespace {

constexpr int kFallbackPortCount = 16;
constexpr const char* kSerialPrefix = "/dev/ttyS";
constexpr const char* kHighBaud = "230400";
constexpr const char* kLowBaud = "115200";

// "~/..." for a path in the home folder, as a user knows it.
QString HomeShortened(const std::string& path) {
  const QString text = Qs(path);
  const QString home = QDir::homePath() + QLatin1Char('/');
  return text.startsWith(home) ? QStringLiteral("~/") + text.mid(home.size()) : text;
}

}  // namespace

// An empty enumeration gets the fallback names appended in order; a non-empty one is returned
// unchanged.
std::vector<std::string> PortsToOffer(std::vector<std::string> enumerated) {
  if (!enumerated.empty()) return enumerated;
  for (int i = 0; i < kFallbackPortCount; ++i) enumerated.push_back(kSerialPrefix + std::to_string(i));
  return enumerated;
}

// Only the exact prefix followed by digits up to the end counts. "/dev/ttyS3" gives 4, while
// "/dev/ttyS", "/dev/ttyS3a", "/dev/ttyS-1", "/dev/ttyS300" and "/dev/ttyUSB0" all give
// `fallback`. Accepted numbers 0 to 255 map to 1 to 256.
int PortNumberOf(const std::string& path, int fallback) {
  const std::string prefix = kSerialPrefix;
  if (path.compare(0, prefix.size(), prefix) != 0) return fallback;
  int n = -1;
  const char* begin = path.data() + prefix.size();
  const char* end = path.data() + path.size();
  auto [p, ec] = std::from_chars(begin, end, n);
  if (ec != std::errc() || p != end || n < 0 || n > 255) return fallback;
  return n + 1;
}

CCommDlg::CCommDlg(QWidget* parent, std::vector<std::string> ports) : QDialog(parent) {
  setWindowTitle(Text("gui.CommDlgCaption"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CommParameters params;
  LoadCommParameters(params);

  automatic_ = new QRadioButton(Text("gui.CommDlgAutomatic"), this);
  manual_ = new QRadioButton(Text("gui.CommDlgManual"), this);
  group_ = new QGroupBox(this);
  port_ = new QComboBox(group_);
  baud_ = new QComboBox(group_);
  portLabel_ = new QLabel(Text("gui.CommDlgPort"), group_);
  portLabel_->setBuddy(port_);
  baudLabel_ = new QLabel(Text("gui.CommDlgBaud"), group_);
  baudLabel_->setBuddy(baud_);
  alwaysShow_ = new QCheckBox(Text("gui.CommDlgAlwaysShow"), group_);
  const bool tracing = WireTrace::Active();
  trace_ = new QCheckBox(Text("gui.CommDlgTrace").arg(HomeShortened(tracing ? WireTrace::Path() : WireTrace::DefaultPath())),
                         this);
  trace_->setChecked(tracing);

  // A non-empty `ports` is used as given, still passing through PortsToOffer, so the caller
  // decides whether the machine is enumerated.
  for (const std::string& path : PortsToOffer(ports.empty() ? EnumerateSerialPorts() : std::move(ports)))
    port_->addItem(Qs(path));
  // The stored port when it is still there, else the first one listed.
  const int stored = port_->findText(Qs(PortPath(params)));
  port_->setCurrentIndex(stored >= 0 ? stored : 0);
  baud_->addItems({QString::fromLatin1(kLowBaud), QString::fromLatin1(kHighBaud)});
  // Index 1 is kHighBaud, by the order of the line above; accept compares the text, not the index.
  baud_->setCurrentIndex(params.highBaudRate ? 1 : 0);
  alwaysShow_->setChecked(params.alwaysShowDialog);

  auto* grid = new QGridLayout(group_);
  grid->addWidget(portLabel_, 0, 0);
  grid->addWidget(port_, 0, 1);
  grid->addWidget(baudLabel_, 1, 0);
  grid->addWidget(baud_, 1, 1);
  grid->addWidget(alwaysShow_, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  port_->setMinimumContentsLength(16);

  QDialogButtonBox* buttons = OkCancelButtons(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(automatic_);
  layout->addWidget(manual_);
  layout->addWidget(group_);
  layout->addWidget(trace_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  (params.automaticSearch ? automatic_ : manual_)->setChecked(true);
  // The stored mode is checked before the toggled handlers are connected, so the initial enabling
  // is applied by this direct call. In automatic mode this call also clears alwaysShow_.
  EnableManual(!params.automaticSearch);
  connect(automatic_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) EnableManual(false);
  });
  connect(manual_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) EnableManual(true);
  });
}

// Turning the group off also unchecks alwaysShow_; accept saves that option as false in automatic
// mode in any case.
void CCommDlg::EnableManual(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(portLabel_), static_cast<QWidget*>(port_), static_cast<QWidget*>(baudLabel_),
                     static_cast<QWidget*>(baud_), static_cast<QWidget*>(alwaysShow_)})
    w->setEnabled(on);
  if (!on) alwaysShow_->setChecked(false);
}

void CCommDlg::ApplyTrace(bool on) {
  // Nothing happens when the trace is already in the wanted state, so an unchanged box neither
  // restarts nor stops a running trace.
  if (on == WireTrace::Active()) return;
  if (!on) {
    WireTrace::Stop();
    return;
  }
  // A newly started trace always uses the default path, which is the path the box label shows
  // while no trace runs.
  const std::string path = WireTrace::DefaultPath();
  std::error_code ec;
  // A failure to create the folder is only held in ec; it shows up as Start failing, which is
  // reported to the user.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!WireTrace::Start(path)) ShowProgramMessage(Qs(Substitute(LoadString(str::kWriteFailed), {path})), mb::kOk | mb::kIconStop);
}

void CCommDlg::accept() {
  // The timing values are kept as stored.
  CommParameters params;
  LoadCommParameters(params);
  params.automaticSearch = automatic_->isChecked();
  params.portName = Ss(port_->currentText());
  // A port path not of the /dev/ttyS<n> form keeps the stored number.
  params.port = PortNumberOf(params.portName, params.port);
  params.highBaudRate = baud_->currentText() == QLatin1String(kHighBaud);
  // Always false in automatic mode, whatever the disabled box shows.
  params.alwaysShowDialog = !params.automaticSearch && alwaysShow_->isChecked();
  SaveCommParameters(params);
  // The parameters are saved before the trace is applied, and the dialog is accepted even when the
  // trace cannot start.
  ApplyTrace(trace_->isChecked());
  QDialog::accept();
}

}  // namespace zep::gui
