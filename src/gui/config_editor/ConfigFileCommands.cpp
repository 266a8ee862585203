/*
 * Carries out the configuration window's File commands on its two documents, the configuration and
 * the library. It fetches both from the view each time a command runs. New, Save and Save As use
 * the Document Selection dialog to pick which documents they act on. Open hands the chosen path to
 * the application, and the report sends both documents to the shared print code. Each command
 * stops early when the user cancels a dialog or a save fails.
 */
#include "gui/config_editor/ConfigFileCommands.h"

#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/config_editor/ConfFileTypeSelectionDlg.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/report/ReportPrint.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

ConfigFileCommands::ConfigFileCommands(CConfigView& view, CMainFrame& frame) : view_(view), frame_(frame) {}

void ConfigFileCommands::AskForDocuments(CConfFileTypeSelectionDlg& dialog, const char* questionId) const {
  dialog.SetQuestion(Text(questionId));
  // The dialog's first box follows the pane that has the focus, the library box when the library
  // pane is active; with no active pane the dialog keeps its own default.
  if (CConfigurationModeTabDlg* pane = view_.ActivePane()) dialog.FocusBox(pane == view_.LibraryPane());
}

void ConfigFileCommands::OnFileNew() {
  CConfFileTypeSelectionDlg dialog(false, false, &frame_);
  AskForDocuments(dialog, "cfged.NewQuestion");
  if (dialog.exec() != QDialog::Accepted) return;
  // Index 0 is the configuration and index 1 the library in both arrays; a document is renewed
  // only when it was chosen, exists, and SaveModified returns true for it.
  const bool chosen[2] = {dialog.Configuration(), dialog.Library()};
  for (int i = 0; i < 2; ++i) {
    ConfigDocument* doc = i == 0 ? view_.Configuration() : view_.Library();
    if (!chosen[i] || !doc || !doc->SaveModified()) continue;
    doc->OnNewDocument();
  }
}

void ConfigFileCommands::OnFileOpen() {
  const QString path = ConfigDocument::Chooser()(&frame_, false, Text("cfged.OpenFilter"), QString());
  if (path.isEmpty()) return;
  if (CZEPTOOLSApp* app = CZEPTOOLSApp::Instance()) app->OpenDocumentFile(path);
}

void ConfigFileCommands::OnFileSave() {
  ConfigDocument* config = view_.Configuration();
  ConfigDocument* library = view_.Library();
  // A document is a save candidate only when it is modified and not read-only; the dialog is asked
  // only when both qualify, so a single candidate is saved without a question.
  bool saveConfig = config && config->Core().IsModified() && !config->Core().IsReadOnly();
  bool saveLibrary = library && library->Core().IsModified() && !library->Core().IsReadOnly();
  if (saveConfig && saveLibrary) {
    CConfFileTypeSelectionDlg dialog(true, true, &frame_);
    AskForDocuments(dialog, "cfged.SaveQuestion");
    if (dialog.exec() != QDialog::Accepted) return;
    saveConfig = dialog.Configuration();
    saveLibrary = dialog.Library();
  }
  // A failed configuration save stops here, leaving the library unsaved and the captions as they
  // were.
  if (saveConfig && !config->DoFileSave()) return;
  if (saveLibrary) library->DoFileSave();
  view_.UpdateCaptions();
}

void ConfigFileCommands::OnFileSaveAs() {
  CConfFileTypeSelectionDlg dialog(false, false, &frame_);
  AskForDocuments(dialog, "cfged.SaveAsQuestion");
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.Configuration() && !view_.Configuration()->DoSaveAs()) return;
  if (dialog.Library()) view_.Library()->DoSaveAs();
  view_.UpdateCaptions();
}

void ConfigFileCommands::OnReport(ReportOutput output) {
  ConfigDocument* config = view_.Configuration();
  ConfigDocument* library = view_.Library();
  // The report needs both documents because the print code takes the configuration and the library
  // together; the last argument picks the library when its pane is active.
  if (!config || !library) return;
  PrintConfiguration(&view_, config->Core(), library->Core(), view_.ActiveDocument() == library, output);
}

}  // namespace zep::gui
