#pragma once
// The working mode of an instance and the start-up rules around it that need no window: the stored
// default mode, the spawn argument, the document templates and the mode a file belongs to.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// AppMode values; fixed for the life of the process once chosen.
constexpr int kModeNone = 0;
constexpr int kModeDeviceConfiguration = 1;
constexpr int kModeReadOutData = 2;

// A stored mode other than 0, 1 or 2 counts as 0.
int AppModeFromStored(int stored);

// ---- "General Settings": "Default Mode" and "Default Mode Selected" ----
int ReadDefaultMode();
// Only the stored value 1 counts as set.
bool ReadDefaultModeSelected();
// The start-up dialog's first choice: Read Out Data when "Default Mode" is 2, else Device Configuration.
int ModeDialogInitialChoice();
// OK in the start-up dialog: "Default Mode" = mode, "Default Mode Selected" = 0.
bool StoreModeDialogChoice(int mode);
// "&Show Startup Screen" carries its check mark while "Default Mode Selected" is not 1.
bool ShowStartupScreenChecked();
// Choosing "&Show Startup Screen": "Default Mode" = the current mode, "Default Mode Selected" toggles 1/0.
bool ToggleShowStartupScreen(int currentMode);
// New, and opening without a path: with no mode yet and a default selected, the default mode.
int ModeForNewDocument(int currentMode);

// ---- spawn argument ----
constexpr std::string_view kSpawnToken = "SPAWN{B8C5AEA7-04AB-451d-86E8-A6580C673CB5}";
struct SpawnArgument {
  bool present = false;  // the argument holds the token: start with a new document, open no file
  int mode = kModeNone;  // Device Configuration for "..._CONFIGURATION_...", else none
};
// Splits the argument at every "_"; with 3 fields or more, field 2 "CONFIGURATION" means mode 1.
SpawnArgument EvaluateSpawnArgument(std::string_view argument);

// ---- document templates ----
struct DocTemplateInfo {
  int documentStringId;
  int mode;
};
// In the order of registration: configuration (.zep), library (.zel), read-out data.
constexpr std::array<DocTemplateInfo, 3> kDocTemplates = {{{131, kModeDeviceConfiguration},
                                                           {132, kModeDeviceConfiguration},
                                                           {135, kModeReadOutData}}};
// Fields of a document string (newline-separated).
enum class DocStringField { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };
// A field of a template's document string as the template reports it: every field is missing
// (empty) while another mode than the template's is set, so only the current mode's types are offered.
std::string DocumentStringField(const DocTemplateInfo& info, int appMode, DocStringField field);

// Index into kDocTemplates of the template whose file type `path` has (".zep" 0, ".zel" 1, case
// ignored), or -1; and the mode of that file (0 when none).
// A datasets file (".zepdata") belongs to the read-out data template.
int TemplateIndexOfFile(std::string_view path);
inline constexpr char kDatasetsFileExt[] = ".zepdata";
int ModeOfFile(std::string_view path);

// Mode title string (674, 140) and accelerator table (280, 135); 0 in mode 0.
int ModeTitleStringId(int mode);
int ModeAcceleratorTable(int mode);
// "ZEP-Tools", or "ZEP-Tools Device Configuration" / "ZEP-Tools Read Out Data".
std::string FrameTitle(int mode);

// ---- language ----
// Reads "User Language" (trimmed) and, when it names a translation, loads it into the string table.
// A name with a "/" is a path; otherwise "<name>.tsv" is looked for in `searchDirs` in order
// (by default $XDG_DATA_HOME/zeptools/lang, ~/.local/share/zeptools/lang, /usr/local/share/zeptools/lang,
// /usr/share/zeptools/lang). Returns whether a translation was loaded.
bool LoadUserLanguage();
bool LoadUserLanguage(const std::string& name, const std::vector<std::string>& searchDirs);
std::vector<std::string> DefaultLanguageDirs();

}  // namespace zep
