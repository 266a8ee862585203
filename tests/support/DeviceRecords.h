#pragma once
// Device records of every table for the transfer tests, as the device answers them (trimmed).
#include <string>

namespace zep::test {

inline std::string AntennaRecord(const std::string& shortName, const std::string& longName) {
  return shortName + "," + longName + ",,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r3e+009,40";
}
inline std::string CableRecord(const std::string& shortName, const std::string& longName) {
  return shortName + "," + longName + ",Velmor,RF Cable,CB-2,C-1,02.02.24,100 kHz,3 GHz,2\r100000,0.1\r3e+009,1.8";
}
inline std::string StandardRecord(const std::string& shortName, const std::string& longName) {
  return shortName + "," + longName + ",1\r100000,87,0\r1\r100000,0.73,0";
}
inline std::string ServiceTableRecord(const std::string& shortName, const std::string& longName) {
  return shortName + "," + longName + ",1\r9.25e+008,9.6e+008,GSM 900 DL";
}
inline std::string CellNameRecord(const std::string& shortName, const std::string& longName) {
  return shortName + "," + longName + ",1\r11,Alexanderplatz";
}
inline std::string SetupRecord(const std::string& name) { return name + ",12.05.25,09:30:00\rSPECTRUM|A01:x"; }

// A check reply: setup name, one unused token, then five groups of status, expected number and
// name, actual number and name.
struct Group {
  std::string status = "OK";
  int expected = 0;
  std::string expectedName;
  int actual = 0;
  std::string actualName;
};
inline std::string CheckReply(const std::string& setup, const Group (&groups)[5]) {
  std::string reply = setup + ",SPECTRUM";
  for (const auto& g : groups)
    reply += "," + g.status + "," + std::to_string(g.expected) + "," + g.expectedName + "," +
             std::to_string(g.actual) + "," + g.actualName;
  return reply;
}

}  // namespace zep::test
