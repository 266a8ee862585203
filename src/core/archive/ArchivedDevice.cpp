/*
 * Looks up the device that sent an archived dataset through a direct SQLite query on the archive's
 * database.
 */
#include "archive/ArchivedDevice.h"

namespace zep {

DeviceInfo ArchivedDevice(MeasurementArchive& archive, std::int64_t datasetId) {
  DeviceInfo device;
  if (!archive.Readable()) return device;
  // The LEFT JOINs keep a dataset that has no read-out link, and COALESCE turns its missing
  // firmware and date into ''. Sorting by r.id descending picks the latest read-out.
  SqliteStmt s(archive.Db(),
               "SELECT v.serial, v.device_type, v.device_ident, COALESCE(r.firmware, ''), COALESCE(r.calibration_date, '') FROM dataset d "
               "JOIN device v ON v.id = d.device_id "
               "LEFT JOIN readout_dataset rd ON rd.dataset_id = d.id LEFT JOIN readout r ON r.id = rd.readout_id "
               "WHERE d.id = ?1 ORDER BY r.id DESC LIMIT 1");
  s.Bind(1, datasetId);
  // An unknown dataset id yields no row and an empty device.
  if (!s.Step()) return device;
  device.serialNumber = s.Text(0);
  device.deviceType = s.Text(1);
  device.deviceId = s.Text(2);
  device.firmwareVersion = s.Text(3);
  device.calibrationDateText = s.Text(4);
  return device;
}

}  // namespace zep
