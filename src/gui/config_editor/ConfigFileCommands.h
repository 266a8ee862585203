#pragma once
// The File commands of the configuration window on its two documents: New, Open, Save, Save As
// (asking which of the two when it matters), and the printed, previewed or PDF report of one.
namespace zep::gui {

class CConfFileTypeSelectionDlg;
class CConfigView;
class CMainFrame;
enum class ReportOutput;

class ConfigFileCommands {
 public:
  ConfigFileCommands(CConfigView& view, CMainFrame& frame);

  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // The configuration or the library (the user chooses) printed, previewed or written as PDF.
  void OnReport(ReportOutput output);

 private:
  // The question line and the first box of the Document Selection dialog.
  void AskForDocuments(CConfFileTypeSelectionDlg& dialog, const char* questionId) const;

  CConfigView& view_;
  CMainFrame& frame_;
};

}  // namespace zep::gui
