#include "gui/app/QtDispatcher.h"


namespace zep::gui {

QtDispatcher::QtDispatcher(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Copy first: the tick may replace or stop the timer.
    auto tick = tick_;
    if (tick) tick();
  });
}

QtDispatcher::~QtDispatcher() { timer_.stop(); }

void QtDispatcher::Post(std::function<void()> task) {
  // invokeMethod with a functor is thread-safe; tasks posted after this object is gone are dropped.
  QMetaObject::invokeMethod(this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtDispatcher::StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
  tick_ = std::move(tick);
  timer_.start(static_cast<int>(interval.count()));
}

void QtDispatcher::StopTimer() {
  timer_.stop();
  tick_ = nullptr;
}

}  // namespace zep::gui
