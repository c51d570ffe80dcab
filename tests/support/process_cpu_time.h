#pragma once
// The processor time another process has had, from the scheduler's own
// count in /proc (nanoseconds); negative if unknown, as when it has ended.

#include <fstream>
#include <string>

inline double ProcessCpuSeconds(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  if (!(f >> ns)) return -1;
  return static_cast<double>(ns) / 1e9;
}
