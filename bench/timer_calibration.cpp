// Calibrates the cycle timer as the program does at start-up, a number of
// times in a row, and prints each result and their spread, with the load
// average before and after. Run it while the machine is busy to see how far
// a preempted calibration strays:
//   timer_calibration --runs 20
// --expect N also prints how far each result is from N counts per
// microsecond (the counter's known rate, e.g. from /proc/cpuinfo).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "timer/timer_unit.h"

namespace {

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string one, five, fifteen;
  f >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

int Usage() {
  std::fprintf(stderr, "usage: timer_calibration [--runs N] [--expect COUNTS_PER_US]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  int expected = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--expect") == 0 && i + 1 < argc) {
      expected = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (runs < 1) return Usage();

  std::printf("load average before: %s\n", LoadAverage().c_str());
  std::vector<int> results;
  for (int run = 1; run <= runs; ++run) {
    CalibrateTimer();
    results.push_back(cyclesPerMicrosecond);
    if (expected > 0) {
      std::printf("run %2d: %d counts/us (%+d, %+.2f %%)\n", run, cyclesPerMicrosecond,
                  cyclesPerMicrosecond - expected,
                  100.0 * (cyclesPerMicrosecond - expected) / expected);
    } else {
      std::printf("run %2d: %d counts/us\n", run, cyclesPerMicrosecond);
    }
    std::fflush(stdout);
  }
  std::printf("load average after: %s\n", LoadAverage().c_str());

  std::vector<int> sorted = results;
  std::sort(sorted.begin(), sorted.end());
  std::printf("runs %d: min %d, median %d, max %d", runs, sorted.front(), sorted[sorted.size() / 2],
              sorted.back());
  if (expected > 0) {
    const auto off = std::count_if(results.begin(), results.end(),
                                   [&](int r) { return std::abs(r - expected) > 1; });
    int worst = 0;
    for (int r : results) worst = std::max(worst, std::abs(r - expected));
    std::printf("; more than 1 from %d: %ld, worst %d (%.2f %%)", expected, static_cast<long>(off),
                worst, 100.0 * worst / expected);
  }
  std::printf("\n");
  return 0;
}
