#include "datalog/DatasetData.h"
#include "exposure/DatasetExposure.h"

#include <gtest/gtest.h>

#include <string>

namespace zep {
namespace {

// A spectrum record as the meter sends it: 1..5 MHz, RBW 1 MHz, in V/m, "Threshold" 3.5, measured
// on 07.03.07 with a cable calibrated on 02.02.06 and an antenna on 03.02.06.
CSpecData Record(const std::string& unit) {
  const std::string text = "1,2,3,SPEC,MAN,07.03.07,14:05:30,1000000,5000000,1000000,-20," + unit +
                           ",ACT,TIME,120,16,3.5,0,60,X,FLAT,SRV,dev,A-1,01.02.06,1.5.7,Cab1,C-9,02.02.06,Ant1,N-7,"
                           "03.02.06,4,OK,OK,1000000,5,1,2,3,4,5";
  CSpecData d;
  EXPECT_TRUE(d.ParseRecord(text, "comment", 3));
  return d;
}

TEST(DatasetExposure, RecordSettingsFeedTheEvaluation) {
  const CSpecData spec = Record("V/m");
  EXPECT_EQ(DatasetStandardName(spec), "FLAT");
  EXPECT_EQ(DatasetServiceTableName(spec), "SRV");
  const ExposureStandard flat{"FLAT", "Flat", {{1e6, 10, 0}}, {}};
  const ServiceList services{"SRV", "Services", {{1.5e6, 3e6, "A"}, {3e6, 4e6, "B"}}};
  ExposureResult r = EvaluateDataset(spec, flat, &services, {});
  ASSERT_TRUE(r.evaluated);
  EXPECT_EQ(r.typeCode, 1);
  EXPECT_NEAR(r.total.quotient, 0.55, 1e-9);
  EXPECT_NEAR(r.rows[0].quotient, 0.13, 1e-9);
  // The dataset's own "Threshold" (3.5 V/m) leaves out 1, 2 and 3 V/m.
  r = EvaluateDataset(spec, flat, &services, {.threshold = ThresholdRule::Dataset});
  EXPECT_NEAR(r.total.quotient, 0.41, 1e-9);
  EXPECT_EQ(r.leftOut.points, 3u);
  EXPECT_FALSE(r.calibrationExpired);

  const ExposureResult dbm = EvaluateDataset(Record("dBm"), flat, &services, {});
  EXPECT_FALSE(dbm.evaluated);
  EXPECT_EQ(dbm.reason, "not a field strength unit");
}

TEST(DatasetExposure, CalibrationOlderThanTheIntervalIsMarked) {
  // Thirteen months and some days lie between the calibrations and the measurement.
  const CSpecData spec = Record("V/m");
  EXPECT_TRUE(CalibrationExpired(spec, 12));
  EXPECT_TRUE(CalibrationExpired(spec, 13));
  EXPECT_FALSE(CalibrationExpired(spec, 14));
  EXPECT_FALSE(CalibrationExpired(spec, 24));
}

}  // namespace
}  // namespace zep
