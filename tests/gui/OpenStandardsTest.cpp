// The standards of the configuration documents the window offers beside the shipped ones: those
// of the open documents in Device Configuration, and in Read Out Data those of the files Device
// Configuration reopens.
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/Settings.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"
#include "config/StandardItem.h"
#include "exposure/StandardLibrary.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/GuiText.h"

using namespace zep;
using namespace zep::gui;

namespace {

constexpr const char* kGeneral = "General Settings";

void WriteLibrary(const std::string& path) {
  CLibraryDoc doc;
  auto standard = std::make_unique<CStandardItem>();
  standard->Name().SetValue("SITE");
  standard->LongName().SetValue("Site Limit");
  standard->AddRow(CStandardItem::EFieldTable, 100e3, 10, 0);
  std::vector<std::unique_ptr<CConfigItem>> items;
  items.push_back(std::move(standard));
  doc.InsertItems(TableKind::Standards, -1, std::move(items));
  SaveConfigFile(doc, path);
}

}  // namespace

class OpenStandardsTest : public QObject {
  Q_OBJECT
 private slots:
  void documentsOfBothModes() {
    for (int mode : {1, 2}) {
      test::TempSettings settings;
      const std::string library = Ss(settings.Dir()) + "/site.zel";
      WriteLibrary(library);
      WriteSettingText(kGeneral, "Last Opened Library File", library);
      test::StartInMode(mode);
      CZEPTOOLSApp app;
      QVERIFY(app.InitInstance({}));
      const StandardSet open = OpenDocumentStandards();
      const auto* site = open.FindStandard("SITE");
      QVERIFY2(site, qPrintable(QString::number(mode)));
      QCOMPARE(site->standard.longName, std::string("Site Limit"));
      QVERIFY2(site->source.find("site.zel") != std::string::npos, site->source.c_str());
      // Nothing but the documents: the shipped standards are added where they are offered.
      QVERIFY(!open.FindStandard("ICN98-GP"));
      if (app.Frame()) app.Frame()->close();
      app.ExitInstance();
    }
  }
};

QTEST_MAIN(OpenStandardsTest)
#include "OpenStandardsTest.moc"
