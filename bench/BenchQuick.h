#pragma once
// ZEP_BENCH_QUICK=1 is the test script's run of every benchmark: small sizes and one iteration, only
// to see that each still runs to its end. scripts/bench runs the full sizes.
#include <cstdlib>

namespace zep::bench {

inline bool Quick() {
  const char* value = std::getenv("ZEP_BENCH_QUICK");
  return value && *value && *value != '0';
}

// `full` normally, `quick` in the test script's run.
inline int Size(int full, int quick) { return Quick() ? quick : full; }

inline int Iterations(int full) { return Quick() ? 1 : full; }

}  // namespace zep::bench
