// The monkey for real: the program on its own X server, given a seeded
// stream of real input through xdotool (pointer moves anywhere on the
// screen, presses and releases of all three buttons, keys, resizes from
// 1 x 1 up to 8000 x 8000, the window unmapped and mapped again), many of
// them while GO runs the frame loop. Afterwards the program still runs, the
// mode box still switches the scene, and the window manager's close still
// ends it with status 0.
//
// ORVANDEL_MONKEY_SEED=N replays the same stream of actions (their timing
// against the program's frames is the host's).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"
#include "tests/monkey/seeded_random.h"

namespace e2e {
namespace {

constexpr int kActions = 1200;
constexpr int kActionsPerCall = 60;  // one xdotool process runs a batch

class Actions : private SeededRandom {
 public:
  Actions(std::uint64_t seed, unsigned long window, Point origin, std::vector<Point> targets)
      : SeededRandom(seed),
        window_(std::to_string(window)),
        origin_(origin),
        targets_(std::move(targets)) {}

  // The next batch of xdotool commands, `count` actions long.
  std::vector<std::string> Batch(int count) {
    std::vector<std::string> argv{"xdotool"};
    for (int i = 0; i < count; ++i) {
      Add(argv);
      // A short pause now and then lets frames pass between actions.
      if (Chance(15)) Append(argv, {"sleep", Chance(80) ? "0.005" : "0.05"});
    }
    return argv;
  }

  // Commands that put the window back as it was: mapped, its first size,
  // no button held, the pointer away from it. A button pressed over the
  // window and released while it was unmapped never reaches the program: X
  // gives the release to no one. Until the toolkit reconciles the buttons
  // with the pointer's real state, the window then takes the button as
  // still held, and its next press is lost; a click of each button on the
  // window's background settles that, as it would for a user.
  std::vector<std::string> Settle() const {
    return {"xdotool",
            "windowmap",
            window_,
            "windowsize",
            window_,
            std::to_string(kClientWidth),
            std::to_string(kClientHeight),
            "sleep",
            "0.3",
            "mousemove",
            std::to_string(origin_.x + 60),
            std::to_string(origin_.y + 460),
            "click",
            "1",
            "click",
            "2",
            "click",
            "3",
            "mousemove",
            "1020",
            "764"};
  }

  int Resizes() const { return resizes_; }
  int Unmaps() const { return unmaps_; }
  int Holds() const { return holds_; }

 private:
  static void Append(std::vector<std::string>& argv, std::initializer_list<std::string> words) {
    argv.insert(argv.end(), words);
  }

  // A point on the screen: on a control, anywhere in the window or
  // anywhere at all; xdotool keeps it on the 1024 x 768 screen.
  Point RandomScreenPoint() {
    const int r = Below(10);
    if (r < 5) {
      const Point p = targets_[static_cast<std::size_t>(Below(static_cast<int>(targets_.size())))];
      return {origin_.x + p.x + Between(-3, 3), origin_.y + p.y + Between(-3, 3)};
    }
    if (r < 8) return {origin_.x + Below(kClientWidth), origin_.y + Below(kClientHeight)};
    return {Below(1024), Below(768)};
  }

  std::string RandomSize() {
    const int r = Below(100);
    int w, h;
    if (r < 3 && huge_ < 2) {
      ++huge_;
      w = h = 8000;
    } else if (r < 10) {
      w = Chance(50) ? 8000 : Between(1, 4);
      h = w == 8000 ? Between(1, 4) : 8000;
    } else if (r < 25) {
      w = Between(1, 3);
      h = Between(1, 3);
    } else {
      w = Between(1, 1200);
      h = Between(1, 900);
    }
    return std::to_string(w) + " " + std::to_string(h);
  }

  void Add(std::vector<std::string>& argv) {
    const int r = Below(100);
    if (r < 36) {
      const Point p = RandomScreenPoint();
      Append(argv, {"mousemove", std::to_string(p.x), std::to_string(p.y)});
    } else if (r < 54) {
      const int b = Between(1, 3);
      // Presses are often on GO itself, so that many actions come while
      // the frame loop runs.
      if (Chance(30)) {
        const Point go = targets_[0];
        Append(argv,
               {"mousemove", std::to_string(origin_.x + go.x), std::to_string(origin_.y + go.y)});
        ++holds_;
      }
      Append(argv, {"mousedown", std::to_string(b)});
    } else if (r < 72) {
      Append(argv, {"mouseup", std::to_string(Between(1, 3))});
    } else if (r < 86) {
      static const char* const kKeys[] = {"Tab",  "shift+Tab", "Left",   "Right", "Up",
                                          "Down", "space",     "Return", "a"};
      Append(argv, {"key", kKeys[Below(9)]});
    } else if (r < 93) {
      const std::string size = RandomSize();
      const auto space = size.find(' ');
      Append(argv, {"windowsize", window_, size.substr(0, space), size.substr(space + 1)});
      ++resizes_;
    } else {
      Append(argv, {mapped_ ? "windowunmap" : "windowmap", window_});
      unmaps_ += mapped_ ? 1 : 0;
      mapped_ = !mapped_;
    }
  }

  std::string window_;
  Point origin_;
  std::vector<Point> targets_;  // GO first
  bool mapped_ = true;
  int huge_ = 0;
  int resizes_ = 0;
  int unmaps_ = 0;
  int holds_ = 0;
};

// The window's top-left corner on the screen; without a window manager it
// stays where the program put it.
Point WindowOrigin(unsigned long window) {
  const CommandResult r =
      RunCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  Point p{-1, -1};
  const auto x = r.out.find("X="), y = r.out.find("Y=");
  if (r.status == 0 && x != std::string::npos && y != std::string::npos) {
    p.x = std::atoi(r.out.c_str() + x + 2);
    p.y = std::atoi(r.out.c_str() + y + 2);
  }
  return p;
}

TEST(MonkeyE2E, ThousandRealActionsLeaveTheProgramWorking) {
  const std::uint64_t seed = MonkeySeed();
  std::printf("monkey e2e: seed %llu (ORVANDEL_MONKEY_SEED=%llu replays the actions)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  SCOPED_TRACE(testing::Message() << "seed " << seed);

  // What the drawing area shows after a reset at "1 : 3", in each mode.
  const Image outside = Snapshot({"click:ratiogroup/2"}).Crop(kPaintBox);
  const Image inside = Snapshot({"click:modebox", "click:ratiogroup/2"}).Crop(kPaintBox);
  ASSERT_NE(outside, inside);
  std::vector<Point> targets;
  for (const char* t : {"GObutton", "modebox", "ratiogroup/0", "ratiogroup/1", "ratiogroup/2",
                        "ratiogroup/3", "resetBtn", "PaintBox1", "rotationlabel"})
    targets.push_back(Where(t));

  Session s;
  s.Start();
  const Point origin = WindowOrigin(s.WindowId());
  ASSERT_GE(origin.x, 0) << "cannot find the window on the screen";
  Actions actions(seed, s.WindowId(), origin, targets);

  const auto start = Clock::now();
  for (int done = 0; done < kActions; done += kActionsPerCall) {
    const CommandResult r = RunCommand(actions.Batch(kActionsPerCall), 120);
    ASSERT_EQ(r.status, 0) << "xdotool failed in the batch from action " << done;
    ASSERT_TRUE(s.ProgramRunning())
        << "the program ended after " << done + kActionsPerCall << " actions";
  }
  const double seconds = SecondsSince(start);
  std::printf(
      "monkey e2e: %d actions (%d presses on GO, %d resizes, %d unmaps) in %.1f s, %.0f actions a "
      "second\n",
      kActions, actions.Holds(), actions.Resizes(), actions.Unmaps(), seconds, kActions / seconds);

  ASSERT_EQ(RunCommand(actions.Settle()).status, 0);
  // A loop whose release went elsewhere (a right or middle press on GO gets
  // no capture) runs to the end of its orbit, 12.6 s; before that the
  // program may still be busy for a second or more with the actions' last
  // huge window. A screen that stays still says neither has ended.
  ASSERT_TRUE(s.WaitUntilIdle(kSanitized ? 120 : 60))
      << "the program " << (s.ProgramRunning() ? "never came to rest" : "ended");

  // Back to the start at "1 : 3" (choosing item 1 first, since choosing the
  // item already selected does nothing), see which mode it is in, and
  // switch it.
  for (const char* t : {"ratiogroup/1", "ratiogroup/2"}) {
    s.Move(Where(t));
    s.Down();
    s.Up();
  }
  s.MoveAway();
  const double patience = kSanitized ? 10 : 3;
  auto shownSince = Clock::now();
  Image before;
  do {
    before = s.Client().Crop(kPaintBox);
  } while (before != outside && before != inside && SecondsSince(shownSince) < patience);
  const bool wasOutside = Differing(before, outside) < Differing(before, inside);
  ASSERT_TRUE(SameImage(before, wasOutside ? outside : inside, "reset at 1 : 3"));
  s.Move(Where("modebox"));
  s.Down();
  s.Up();
  s.MoveAway();
  shownSince = Clock::now();
  Image after;
  do {
    after = s.Client().Crop(kPaintBox);
  } while (after != (wasOutside ? inside : outside) && SecondsSince(shownSince) < patience);
  EXPECT_TRUE(SameImage(after, wasOutside ? inside : outside, "mode switched"));

  s.RequestClose();
  EXPECT_EQ(s.WaitExit(kSanitized ? 30 : 10), 0);
}

}  // namespace
}  // namespace e2e
