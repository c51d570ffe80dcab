#pragma once
// The monkeys' random numbers: all from one seeded engine, so that a seed
// replays a run. The seed is ORVANDEL_MONKEY_SEED when set, else a new one.

#include <cstdint>
#include <cstdlib>
#include <random>

inline std::uint64_t MonkeySeed() {
  if (const char* s = std::getenv("ORVANDEL_MONKEY_SEED")) return std::strtoull(s, nullptr, 0);
  return std::random_device{}() ^ (std::uint64_t{std::random_device{}()} << 32);
}

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : rng_(seed) {}

  // 0 to n - 1.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  // lo to hi, both included.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937_64 rng_;
};
