#pragma once
// What the shell and the feature windows need of the device link. The link itself sits above the
// shell; the features' wiring (gui/shell) creates it, so the shell never includes it.
#include "gui/app/CommandTarget.h"

namespace zep {
class Session;
}

namespace zep::gui {

class AppLink : public CommandTarget {
 public:
  // Starts the command worker and the one-second application timer.
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual void Disconnect() = 0;
  virtual bool IsDisconnected() const = 0;
  // Device actions are ignored while a connection is being made or an operation runs.
  virtual bool CanStartAction() const = 0;
  virtual Session& session() = 0;
};

}  // namespace zep::gui
