#pragma once
#include <chrono>

namespace zep::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Milliseconds = std::chrono::milliseconds;

}  // namespace zep::sim
