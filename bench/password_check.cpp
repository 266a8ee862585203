// One check of a typed password against a stored hashed value, as the password dialog runs it after
// every keystroke; the legacy form is the baseline.
#include <benchmark/benchmark.h>

#include "app/Passwords.h"

namespace {

void BM_HashedCheckDefaultCost(benchmark::State& state) {
  const std::string stored = zep::HashPassword(std::string_view("correct horse"));
  for (auto _ : state) benchmark::DoNotOptimize(zep::PasswordMatches(std::string_view("correct hors"), stored));
}
BENCHMARK(BM_HashedCheckDefaultCost)->Unit(benchmark::kMillisecond);

void BM_LegacyCheck(benchmark::State& state) {
  const std::u16string stored = zep::LegacyScramble(u"correct horse");
  for (auto _ : state) benchmark::DoNotOptimize(zep::PasswordMatches(u"correct hors", stored));
}
BENCHMARK(BM_LegacyCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
