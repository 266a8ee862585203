#include "gui/app/Accelerators.h"

#include "gui/app/CommandIds.h"

namespace zep::gui {

const std::vector<Accelerator>& AcceleratorTable(int tableId) {
  using namespace cmd;
  static const std::vector<Accelerator> readOut = {
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), kContextHelp},
      {QKeySequence(Qt::Key_Escape), kStopTransmission},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kFilePrint},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), kOpenFromArchive},
      {QKeySequence(Qt::Key_F1), kHelp},
  };
  static const std::vector<Accelerator> configuration = {
      {QKeySequence(Qt::Key_Escape), kStopTransmission},
      {QKeySequence(Qt::CTRL | Qt::Key_C), kEditCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), kEditCopy},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kEditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_X), kEditCut},
      {QKeySequence(Qt::Key_Delete), kDeleteSelection},
      {QKeySequence(Qt::CTRL | Qt::Key_V), kEditPaste},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kEditPaste},
      {QKeySequence(Qt::CTRL | Qt::Key_A), kSelectAll},
      {QKeySequence(Qt::CTRL | Qt::Key_N), kFileNew},
      {QKeySequence(Qt::CTRL | Qt::Key_O), kFileOpen},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kFilePrint},
      {QKeySequence(Qt::CTRL | Qt::Key_S), kFileSave},
      {QKeySequence(Qt::Key_F1), kHelp},
      {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), kServiceUnlock},
  };
  static const std::vector<Accelerator> none;
  if (tableId == 135) return readOut;
  if (tableId == 280) return configuration;
  return none;
}

}  // namespace zep::gui
