#pragma once
// Command ids of the main menu (MainMenu.cpp), the toolbars and the accelerators. Views and documents of later
// windows handle the ids of their own commands through the command routing of the frame.

namespace zep::gui::cmd {

// ZEP-Tools menu
constexpr int kShowStartupScreen = 32783;
constexpr int kEditPassword = 32811;
constexpr int kChangeTheme = 32825;
constexpr int kAppExit = 57665;
// File
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 32847;
constexpr int kTransferFromDevice = 32850;
constexpr int kTransferToDevice = 32851;
constexpr int kConfigHistory = 32974;
constexpr int kBackUpBeforeSend = 32975;
constexpr int kCompareConfigurations = 32976;
constexpr int kFilePrintPreview = 57609;
constexpr int kFilePrint = 57607;
constexpr int kFileExportPdf = 32960;  // beside Print: the same report as a PDF file
// Edit
constexpr int kNewItem = 32853;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kDeleteSelection = 32861;
constexpr int kSelectAll = 32858;
constexpr int kMoveUp = 32859;
constexpr int kMoveDown = 32860;
constexpr int kCopyToLibrary = 32874;
constexpr int kCopyToConfiguration = 32873;
// View
constexpr int kViewConfiguration = 32836;
constexpr int kViewLibrary = 32837;
constexpr int kRestoreDefaultView = 32918;
constexpr int kViewToolBar = 59392;
constexpr int kViewStatusBar = 59393;
// Datasets
constexpr int kLoadFromDevice = 32788;
constexpr int kExport = 32789;
constexpr int kMeasurementReport = 32961;
constexpr int kOpenFromArchive = 32970;
constexpr int kSaveDatasetsAs = 32971;
constexpr int kOpenDatasetsFile = 32972;
constexpr int kKeepReadoutsInArchive = 32973;
constexpr int kImportDatasetsFile = 32977;
// Device
constexpr int kStopTransmission = 32801;
constexpr int kUpdateFirmware = 32816;
constexpr int kDeviceDiagnostics = 32930;
constexpr int kCommunicationSettings = 32802;
// Help
constexpr int kHelpFinder = 57667;
constexpr int kHelp = 57670;
constexpr int kContextHelp = 57669;
constexpr int kDefaultHelp = 57671;
constexpr int kAppAbout = 57664;
// Hidden command of the configuration view (service unlock)
constexpr int kServiceUnlock = 32879;

}  // namespace zep::gui::cmd
