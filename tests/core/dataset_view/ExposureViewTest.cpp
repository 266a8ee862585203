#include "datalog/DatasetData.h"
#include "dataset_view/ExposureView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zep {
namespace {

// 1..5 MHz in dBuV/m (120 dBuV/m is 1 V/m), naming the standard "FALL" and the service table "SRV".
CSpecData Spectrum() {
  CSpecData d;
  EXPECT_TRUE(d.ParseRecord("1,2,3,SPEC,MAN,07.03.07,14:05:30,1000000,5000000,1000000,-20,dBuV/m,ACT,TIME,120,16,"
                            "3.5,0,60,X,FALL,SRV,dev,A-1,01.02.06,1.5.7,Cab1,C-9,02.02.06,Ant1,N-7,03.02.06,4,OK,OK,"
                            "1000000,5,120,120,120,120,120",
                            "comment", 3));
  return d;
}

StandardSet Offered() {
  StandardSet set;
  // 100 V/m falling 20 dB per decade from 1 MHz; from 3 MHz a step up to 50 V/m, flat.
  set.standards.push_back({{"FALL", "Falling", {{1e6, 100, -20}, {3e6, 50, 0}}, {}}, "test", {}});
  set.services.push_back({{"SRV", "Services", {{1.5e6, 2.5e6, "A"}}}, "test"});
  return set;
}

TEST(ExposureView, PageOfTheDatasetsOwnStandard) {
  const CSpecData spec = Spectrum();
  const StandardSet set = Offered();
  const ExposureView v = BuildExposureView(spec, set, "", {});
  ASSERT_NE(v.standard, nullptr);
  ASSERT_NE(v.services, nullptr);
  // A (2 MHz: 50 V/m), Others, Total; the total line is bold.
  ASSERT_EQ(v.table->RowCount(), 3);
  EXPECT_EQ(v.table->Cell(0, 0).text, "A");
  EXPECT_EQ(v.table->Cell(2, 0).text, "Total");
  EXPECT_TRUE(v.table->Cell(2, 6).bold);
  // 1 V/m at 1 MHz against 100 V/m, at 2 MHz against 50 V/m, from 3 MHz on against the 50 V/m row:
  // Q = 1/100^2 + 4/50^2, shown as exposure % with three decimals.
  EXPECT_EQ(v.table->Cell(2, 6).text, "0.170");
  EXPECT_EQ(v.table->Cell(0, 6).text, "0.040");
  EXPECT_EQ(v.facts.back(), "Verdict: within the limit");

  const ExposureView none = BuildExposureView(spec, set, "OTHER", {});
  EXPECT_EQ(none.standard, nullptr);
  EXPECT_EQ(none.table->RowCount(), 0);
  EXPECT_EQ(none.notes, std::vector<std::string>{"No standard named \"OTHER\" was found."});
}

TEST(ExposureView, LimitCurveInTheDatasetsUnit) {
  const CSpecData spec = Spectrum();
  const StandardSet set = Offered();
  const LimitCurve curve = BuildLimitCurve(spec, set.standards[0].standard, 1e6, 5e6, "", 5);
  // Five points and both sides of the step at 3 MHz.
  ASSERT_EQ(curve.x.size(), 7u);
  for (std::size_t i = 0; i < curve.x.size(); ++i) {
    const double f = curve.x[i];
    const double limit = f < 3e6 ? 100 * 1e6 / f : 50;
    EXPECT_NEAR(curve.y[i], 20 * std::log10(limit * 1e6), 1e-6) << f;
  }
}

}  // namespace
}  // namespace zep
