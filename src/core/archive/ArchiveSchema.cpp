#include "archive/ArchiveSchema.h"

namespace zep {

// Never edit a step once released: a new version is a new step. The SQLite texts are also compared
// with a file's own schema to recognise an archive whose creation was cut short.
const ArchiveSchemaStep kArchiveSchema[kArchiveSchemaVersion] = {
    // 1
    {R"(
CREATE TABLE device(
  id INTEGER PRIMARY KEY,
  serial TEXT NOT NULL UNIQUE,
  device_type TEXT NOT NULL DEFAULT '',
  device_ident TEXT NOT NULL DEFAULT '');
CREATE TABLE readout(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  program_version TEXT NOT NULL,
  firmware TEXT NOT NULL DEFAULT '',
  origin TEXT NOT NULL DEFAULT 'device');
CREATE TABLE dataset(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  digest BLOB NOT NULL,
  fw_major INTEGER NOT NULL,
  fw_minor INTEGER NOT NULL,
  fw_patch INTEGER NOT NULL,
  info TEXT NOT NULL,
  comment_reply TEXT NOT NULL DEFAULT '',
  type INTEGER NOT NULL,
  store_mode TEXT NOT NULL,
  date_time REAL NOT NULL,
  comment TEXT NOT NULL,
  sub_count INTEGER NOT NULL,
  value_count INTEGER NOT NULL,
  UNIQUE(device_id, digest));
CREATE TABLE record(
  id INTEGER PRIMARY KEY,
  dataset_id INTEGER NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  text TEXT NOT NULL);
CREATE UNIQUE INDEX record_of_dataset ON record(dataset_id, idx);
CREATE TABLE readout_dataset(
  readout_id INTEGER NOT NULL REFERENCES readout(id) ON DELETE CASCADE,
  dataset_id INTEGER NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY(readout_id, dataset_id)) WITHOUT ROWID;
CREATE INDEX readout_of_dataset ON readout_dataset(dataset_id);
)",
     R"(
CREATE TABLE device(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  serial TEXT NOT NULL UNIQUE,
  device_type TEXT NOT NULL DEFAULT '',
  device_ident TEXT NOT NULL DEFAULT '');
CREATE TABLE readout(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  device_id BIGINT NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  program_version TEXT NOT NULL,
  firmware TEXT NOT NULL DEFAULT '',
  origin TEXT NOT NULL DEFAULT 'device');
CREATE TABLE dataset(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  device_id BIGINT NOT NULL REFERENCES device(id),
  digest BYTEA NOT NULL,
  fw_major INTEGER NOT NULL,
  fw_minor INTEGER NOT NULL,
  fw_patch INTEGER NOT NULL,
  info TEXT NOT NULL,
  comment_reply TEXT NOT NULL DEFAULT '',
  type INTEGER NOT NULL,
  store_mode TEXT NOT NULL,
  date_time DOUBLE PRECISION NOT NULL,
  comment TEXT NOT NULL,
  sub_count INTEGER NOT NULL,
  value_count BIGINT NOT NULL,
  UNIQUE(device_id, digest));
CREATE TABLE record(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  dataset_id BIGINT NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  text TEXT NOT NULL);
CREATE UNIQUE INDEX record_of_dataset ON record(dataset_id, idx);
CREATE TABLE readout_dataset(
  readout_id BIGINT NOT NULL REFERENCES readout(id) ON DELETE CASCADE,
  dataset_id BIGINT NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY(readout_id, dataset_id));
CREATE INDEX readout_of_dataset ON readout_dataset(dataset_id);
)"},
    // 2
    {R"(
CREATE TABLE device_firmware(
  device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  PRIMARY KEY(device_id, version)) WITHOUT ROWID;
INSERT OR IGNORE INTO device_firmware(device_id, version)
  SELECT device_id, firmware FROM readout WHERE firmware <> '';
CREATE INDEX dataset_by_time ON dataset(date_time);
)",
     R"(
CREATE TABLE device_firmware(
  device_id BIGINT NOT NULL REFERENCES device(id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  PRIMARY KEY(device_id, version));
INSERT INTO device_firmware(device_id, version)
  SELECT DISTINCT device_id, firmware FROM readout WHERE firmware <> '' ON CONFLICT DO NOTHING;
CREATE INDEX dataset_by_time ON dataset(date_time);
)"},
    // 3
    {R"(
CREATE TABLE configuration(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  direction TEXT NOT NULL,
  bytes BLOB NOT NULL,
  antennas INTEGER NOT NULL,
  cables INTEGER NOT NULL,
  standards INTEGER NOT NULL,
  service_tables INTEGER NOT NULL,
  cell_name_tables INTEGER NOT NULL,
  setups INTEGER NOT NULL);
CREATE INDEX configuration_of_device ON configuration(device_id, id);
)",
     R"(
CREATE TABLE configuration(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  device_id BIGINT NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  direction TEXT NOT NULL,
  bytes BYTEA NOT NULL,
  antennas INTEGER NOT NULL,
  cables INTEGER NOT NULL,
  standards INTEGER NOT NULL,
  service_tables INTEGER NOT NULL,
  cell_name_tables INTEGER NOT NULL,
  setups INTEGER NOT NULL);
CREATE INDEX configuration_of_device ON configuration(device_id, id);
)"},
    // 4
    {R"(
ALTER TABLE readout ADD COLUMN calibration_date TEXT NOT NULL DEFAULT '';
)",
     R"(
ALTER TABLE readout ADD COLUMN calibration_date TEXT NOT NULL DEFAULT '';
)"},
    // 5
    {R"(
ALTER TABLE readout ADD COLUMN uid TEXT;
UPDATE readout SET uid = lower(hex(randomblob(16)));
CREATE UNIQUE INDEX readout_by_uid ON readout(uid);
ALTER TABLE readout ADD COLUMN project TEXT NOT NULL DEFAULT '';
ALTER TABLE readout ADD COLUMN site TEXT NOT NULL DEFAULT '';
ALTER TABLE readout ADD COLUMN note TEXT NOT NULL DEFAULT '';
ALTER TABLE configuration ADD COLUMN uid TEXT;
UPDATE configuration SET uid = lower(hex(randomblob(16)));
CREATE UNIQUE INDEX configuration_by_uid ON configuration(uid);
)",
     R"(
ALTER TABLE readout ADD COLUMN uid TEXT;
UPDATE readout SET uid = replace(gen_random_uuid()::text, '-', '');
CREATE UNIQUE INDEX readout_by_uid ON readout(uid);
ALTER TABLE readout ADD COLUMN project TEXT NOT NULL DEFAULT '';
ALTER TABLE readout ADD COLUMN site TEXT NOT NULL DEFAULT '';
ALTER TABLE readout ADD COLUMN note TEXT NOT NULL DEFAULT '';
ALTER TABLE configuration ADD COLUMN uid TEXT;
UPDATE configuration SET uid = replace(gen_random_uuid()::text, '-', '');
CREATE UNIQUE INDEX configuration_by_uid ON configuration(uid);
)"},
};

}  // namespace zep
