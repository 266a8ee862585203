#pragma once
// "Communication Settings": automatic port search, or a fixed port with its baud rate, and whether
// the dialog comes before each connection. Timeout, wait time and repeat count stay as stored.
// A check box turns the wire trace for support on or off for this run of the program.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace zep::gui {

class CCommDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "connecting")
 public:
  // `ports` is the port list to offer; empty: the machine's ports.
  explicit CCommDlg(QWidget* parent = nullptr, std::vector<std::string> ports = {});

  QRadioButton* AutomaticButton() const { return automatic_; }
  QRadioButton* ManualButton() const { return manual_; }
  QComboBox* PortList() const { return port_; }
  QComboBox* BaudList() const { return baud_; }
  QCheckBox* AlwaysShowBox() const { return alwaysShow_; }
  QCheckBox* TraceBox() const { return trace_; }

 public slots:
  void accept() override;

 private:
  void EnableManual(bool on);
  void ApplyTrace(bool on);

  QRadioButton* automatic_ = nullptr;
  QRadioButton* manual_ = nullptr;
  QGroupBox* group_ = nullptr;
  QLabel* portLabel_ = nullptr;
  QLabel* baudLabel_ = nullptr;
  QComboBox* port_ = nullptr;
  QComboBox* baud_ = nullptr;
  QCheckBox* alwaysShow_ = nullptr;
  QCheckBox* trace_ = nullptr;
};

// The ports the dialog offers: the machine's serial ports, or /dev/ttyS0 .. /dev/ttyS15 when it has none.
std::vector<std::string> PortsToOffer(std::vector<std::string> enumerated);
// The compatible port number of a path: n + 1 for /dev/ttyS<n>, else `fallback`.
int PortNumberOf(const std::string& path, int fallback);

}  // namespace zep::gui
