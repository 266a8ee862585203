#pragma once
// SIGINT, SIGTERM and SIGHUP in the desktop program: instead of dying with the meter left under
// remote control, the program hears of the signal in its event loop (a self-pipe watched by a
// QSocketNotifier), ends the running device action and quits.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zep::gui {

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // `onSignal` runs on the GUI thread, once per signal received.
  explicit TerminationSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  bool installed() const { return notifier_ != nullptr; }

 private:
  void OnReadable();

  std::function<void(int)> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zep::gui
