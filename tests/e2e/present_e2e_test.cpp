// The screen after animating equals the in-process rendering of the same
// state, pixel for pixel: the window sends the X server only what changed,
// so a row or column it wrongly took for unchanged would stay stale on the
// screen. Run on a server with MIT-SHM (the program's own shared-memory
// presenter) and on one without (SDL's window surface).
//
// Nothing here depends on speed: the orbits are interrupted at whatever
// frame they reached, each interruption ends with a command that puts the
// circle back at its start, and a whole orbit stops by itself.

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/interrupted_orbits.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

struct Server {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const Server& s, std::ostream* os) { *os << s.name; }

class AfterAnimating : public testing::TestWithParam<Server> {};

TEST_P(AfterAnimating, ScreenEqualsTheHeadlessRendering) {
  Session s(ServerOptions{}, GetParam().args);
  ASSERT_TRUE(StartShowingTheRendering(s));

  std::vector<std::string> done = InterruptOrbits(s);
  // The readout shows a real drawing time, which no rendering can know.
  ASSERT_TRUE(s.WaitForClient(Snapshot(done), "interrupted orbits", {kProctimeLabel},
                              kSanitized ? 20 : 10));

  // Then a whole orbit, GO held until the animation stops by itself.
  s.Move(Where("GObutton"));
  s.Down();
  done.insert(done.end(), {"move:GObutton", "down:GObutton"});
  const Image whole = Snapshot(done);
  const std::vector<Image> readoutTable = LabelTable("proctimelabel", ReadoutCaptions());
  Sleep(12);  // most of an orbit at full speed; reading the screen earlier would slow it
  EXPECT_TRUE(s.WaitForClient(whole, "whole orbit", {kProctimeLabel}, kSanitized ? 150 : 90));
  // The readout itself is some caption drawn whole, not a mix of two.
  EXPECT_GT(WhichCaption(s.Client().Crop(kProctimeLabel), readoutTable), 0);
  s.Up();
  done.emplace_back("up:GObutton");
  EXPECT_TRUE(s.WaitForClient(Snapshot(done), "released", {kProctimeLabel}));
}

INSTANTIATE_TEST_SUITE_P(Servers, AfterAnimating,
                         testing::Values(Server{"WithSharedMemory", {}},
                                         Server{"WithoutSharedMemory", {"-extension", "MIT-SHM"}}),
                         [](const testing::TestParamInfo<Server>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e
