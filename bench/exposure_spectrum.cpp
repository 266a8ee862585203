// Exposure evaluation of a 1-million-point spectrum against a 10-row standard with a service table
// (goal: under 50 ms on one core, release build), beside a plain loop that only sums the squared
// fields of the same values (the floor any evaluation stands on).
#include "exposure/Exposure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1000000;

struct Fixture {
  std::vector<float> values;
  zep::SpectrumInput input;
  zep::ExposureStandard standard{"B", "Bench",
                                 {{100e3, 87, 0},
                                  {1e6, 87, -10},
                                  {10e6, 28, 0},
                                  {400e6, 27.5, 10},
                                  {2e9, 61, 0},
                                  {2.2e9, 61, -3},
                                  {2.4e9, 58, 2},
                                  {2.6e9, 60, 0},
                                  {2.8e9, 60, -1},
                                  {2.9e9, 59, 0}},
                                 {}};
  zep::ServiceList services;
  Fixture() {
    values.resize(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) values[i] = static_cast<float>(60 + (i % 400) * 0.1);
    input.fmin = 100e3;
    input.resolution = 3000;
    input.fmax = input.fmin + input.resolution * (kPoints - 1);
    input.rbw = 3000;
    input.unit = "dBuV/m";
    input.values = values;
    for (int b = 0; b < 20; ++b) services.bands.push_back({100e6 + b * 140e6, 150e6 + b * 140e6, "S" + std::to_string(b)});
  }
};

const Fixture& TheFixture() {
  static const Fixture f;
  return f;
}

void BM_SumSquaredFields(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    double sum = 0;
    for (float v : f.values) sum += std::pow(10.0, v / 10.0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SumSquaredFields)->Unit(benchmark::kMillisecond);

void BM_EvaluateSpectrum(benchmark::State& state) {
  const Fixture& f = TheFixture();
  for (auto _ : state) {
    auto r = zep::EvaluateSpectrum(f.input, f.standard, &f.services, {});
    benchmark::DoNotOptimize(r.total.quotient);
  }
}
BENCHMARK(BM_EvaluateSpectrum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
