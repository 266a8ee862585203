#pragma once
// The commands of the Read Out Data window: the Datasets menu. The read-out document handles them
// (CDatalogDoc::OnCommand), the measurement report the database view.
namespace zep::gui {

class CommandRegistry;

namespace cmd {
constexpr int kLoadFromDevice = 32788;
constexpr int kExport = 32789;
constexpr int kMeasurementReport = 32961;
constexpr int kOpenFromArchive = 32970;
constexpr int kSaveDatasetsAs = 32971;
constexpr int kOpenDatasetsFile = 32972;
constexpr int kKeepReadoutsInArchive = 32973;
constexpr int kImportDatasetsFile = 32977;
}  // namespace cmd

void DeclareDatalogCommands(CommandRegistry& commands);

}  // namespace zep::gui
