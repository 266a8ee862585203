#pragma once
// Command routing as the frame does it: the active view, its document, the frame, the application.
// A target that knows a command id answers true; a command that nobody knows is disabled.

namespace zep::gui {

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Carries out `id`; false when this target does not handle it.
  virtual bool OnCommand(int id) {
    (void)id;
    return false;
  }
  // Fills the state of `id`; false when this target does not handle it.
  virtual bool OnUpdateCommand(int id, CommandState& state) {
    (void)id;
    (void)state;
    return false;
  }
};

}  // namespace zep::gui
