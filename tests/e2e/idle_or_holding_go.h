#pragma once
// A test run twice: with the program idle, and with GO held, the frame loop
// running. The cases are named "Idle" and "HoldingGo":
//   INSTANTIATE_TEST_SUITE_P(Cases, Fixture, kIdleAndHoldingGo, IdleOrHoldingGoName);

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace e2e {

struct IdleOrHoldingGo {
  const char* name;
  bool holdingGo;
};

inline void PrintTo(const IdleOrHoldingGo& c, std::ostream* os) { *os << c.name; }

inline const auto kIdleAndHoldingGo =
    testing::Values(IdleOrHoldingGo{"Idle", false}, IdleOrHoldingGo{"HoldingGo", true});

inline std::string IdleOrHoldingGoName(const testing::TestParamInfo<IdleOrHoldingGo>& info) {
  return info.param.name;
}

}  // namespace e2e
