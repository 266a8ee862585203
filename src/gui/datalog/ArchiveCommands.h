#pragma once
// The archive's commands of the Read Out Data window: Open From Archive, Save Datasets As and Open
// Datasets File. Loaded datasets replace those in the document's store, as a read-out does.
#include <QString>

#include <memory>

namespace zep {
class CDatasetReadout;
class Session;
}

namespace zep::gui {

class CDatalogDoc;

void OpenFromArchive(CDatalogDoc& doc);
// Asks for the file when `path` is empty. False when nothing was written.
bool SaveDatasetsAs(CDatalogDoc& doc, QString path = {});
bool OpenDatasetsFile(CDatalogDoc& doc, QString path = {});
// Keeps the datasets of a .zepdata file in the archive, off the window's thread; says how many
// when done. One import at a time.
void ImportDatasetsFile(CDatalogDoc& doc, QString path = {});
bool ImportRunning();

// Keeps what `readout` reads in the measurement archive and in the document (for Save Datasets As).
void RecordReadout(CDatalogDoc& doc, Session& session, CDatasetReadout& readout);

}  // namespace zep::gui
