#pragma once
// The core's dispatcher on the Qt event loop: posted closures run on the GUI thread, and the one
// application timer is a QTimer.
#include <QObject>
#include <QTimer>

#include "app/Dispatcher.h"

namespace zep::gui {

class QtDispatcher : public QObject, public Dispatcher {
  Q_OBJECT
 public:
  explicit QtDispatcher(QObject* parent = nullptr);
  ~QtDispatcher() override;

  void Post(std::function<void()> task) override;
  void StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
  void StopTimer() override;
  bool TimerActive() const { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> tick_;
};

}  // namespace zep::gui
