#pragma once
// Numbers and names of the string-table entries that only the desktop program shows.
namespace zep::str {

inline constexpr int kWizardFinish = 176;
inline constexpr int kWizardNext = 177;
inline constexpr int kWizardBack = 178;
inline constexpr int kWizardCloseHint = 1032;
inline constexpr int kUpdateFirmwareTitle = 173;
inline constexpr int kExportDatasetsTitle = 323;
inline constexpr int kSelectDate = 275;
inline constexpr int kCalendarLabel = 1064;
inline constexpr int kDatasetConfigurationGrid = 680;
inline constexpr int kDatasetValuesGrid = 681;
inline constexpr char kPrintPreview[] = "gui.TipFilePrintPreview";  // "Display full pages\nPrint Preview"

}  // namespace zep::str
