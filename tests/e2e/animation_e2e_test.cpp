// Holding GO with the real pointer and the real clock: the animation moves
// while GO is held and never faster than a frame each 10 ms, stops on the
// release, and a whole orbit ends by itself with its turn count. Only what
// holds however busy the machine is gets checked here; the exact frame rate
// is measured by bench/frame_pacing. The frames are read off the screen by
// FrameOnScreen, checked first against the window rendered in-process.

#include <cmath>
#include <functional>

#include "tests/e2e/screen_checks.h"
#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kOrbitFrames = kFramesPerOrbit;
constexpr double kFramePeriod = 0.01;  // seconds; the shortest a frame can take
// How long a busy machine may take over anything; only failures wait this
// long.
constexpr double kPatience = kSanitized ? 240 : 120;

bool HasGoLook(const Image& img, std::uint32_t topLeft, std::uint32_t bottomRight) {
  const int midX = kGoButton.x + kGoButton.w / 2;
  return img.At(midX, kGoButton.y - 2) == topLeft &&
         img.At(kGoButton.x - 2, kGoButton.y + 10) == topLeft &&
         img.At(midX, kGoButton.y + kGoButton.h + 1) == bottomRight &&
         img.At(kGoButton.x + kGoButton.w + 1, kGoButton.y + 10) == bottomRight;
}

// Reads the screen until `done` says yes, or until the timeout.
bool WaitFor(Session& s, const std::function<bool(const Image&)>& done, double timeout) {
  const auto start = Clock::now();
  for (;;) {
    if (done(s.Client())) return true;
    if (SecondsSince(start) > timeout) return false;
    Sleep(0.05);
  }
}

// A frame on the screen, read at most `seconds` after the press was sent.
struct Sighting {
  int frame = -1;
  double seconds = 0;
};

Sighting Sight(const Image& img, Clock::time_point pressed) {
  return {FrameOnScreen(img), SecondsSince(pressed)};
}

// Frame k is drawn only after k waits of more than 10 ms each, all after the
// press: it cannot be on the screen sooner than k * 10 ms after it.
testing::AssertionResult NoFasterThanAHundredASecond(const Sighting& s) {
  if (s.frame * kFramePeriod <= s.seconds) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "frame " << s.frame << " on the screen " << s.seconds
                                     << " s after the press: faster than 100 frames a second";
}

// The frame detector against the window rendered in-process: the start (GO
// raised or hovered) reads as frame 0, not as frame 1256 less than a pixel
// away; 121 and 122, like 1089 and 1090, share a centre and differ only in
// the spokes; the whole orbit ends on frame 1256.
TEST(FrameOnScreen, ReadsRenderedFrames) {
  struct Case {
    std::vector<std::string> actions;
    int frame;
  };
  std::vector<Case> cases{
      {{}, 0}, {{"move:GObutton"}, 0}, {{"move:GObutton", "down:GObutton"}, 1256}};
  for (int k : {1, 2, 121, 122, 315, 628, 1089, 1090, 1255, 1256})
    cases.push_back({{"move:GObutton", "hold:GObutton:" + std::to_string(k)}, k});
  for (const Case& c : cases) {
    std::string what = "start";
    for (const std::string& a : c.actions) what += " " + a;
    EXPECT_EQ(FrameOnScreen(Snapshot(c.actions)), c.frame) << what;
  }
}

class HoldingGo : public testing::Test {
 protected:
  void SetUp() override {
    s.Start();
    s.MoveAway();
    ASSERT_TRUE(s.WaitForClient(Snapshot(), "start"));
    s.Move(Where("GObutton"));
    ASSERT_TRUE(s.WaitForClient(Snapshot({"move:GObutton"}), "GO hovered"));
  }
  Session s;
};

TEST_F(HoldingGo, AdvancesWhileHeldAndStopsOnRelease) {
  const auto pressed = Clock::now();
  s.Down();
  // It moves on, and goes on moving on, while GO is held.
  Sighting first;
  ASSERT_TRUE(WaitFor(
      s, [&](const Image& img) { return (first = Sight(img, pressed)).frame > 0; }, kPatience))
      << "the rolling circle did not move while GO was held";
  EXPECT_TRUE(NoFasterThanAHundredASecond(first));
  Sighting later;
  ASSERT_TRUE(WaitFor(
      s, [&](const Image& img) { return (later = Sight(img, pressed)).frame > first.frame; },
      kPatience))
      << "the rolling circle stopped at frame " << first.frame << " while GO was still held";
  EXPECT_TRUE(NoFasterThanAHundredASecond(later));
  // Held for a second at least, so that a rate much above 100 would show.
  Sleep(1.0 - SecondsSince(pressed));
  const Image held = s.Client();
  const Sighting beforeRelease = Sight(held, pressed);
  EXPECT_TRUE(NoFasterThanAHundredASecond(beforeRelease));
  EXPECT_TRUE(HasGoLook(held, kBlack, kWhite)) << "GO is not sunken while held";
  s.Up();

  // Then it stops, short of the whole orbit, and stays stopped. GO drawn
  // raised shows the release was handled, and the loop draws no frame after
  // that.
  Image still;
  ASSERT_TRUE(WaitFor(
      s,
      [&](const Image& img) {
        still = img;
        return HasGoLook(img, kWhite, kBlack);
      },
      kPatience))
      << "GO was not drawn raised after the release";
  const Sighting stopped{FrameOnScreen(still), SecondsSince(pressed)};
  EXPECT_TRUE(NoFasterThanAHundredASecond(stopped));
  EXPECT_GE(stopped.frame, beforeRelease.frame);
  EXPECT_LT(stopped.frame, kOrbitFrames - 1) << "the animation ran on to the end of the orbit";
  Sleep(0.5);
  EXPECT_TRUE(SameImage(s.Client(), still, "half a second after stopping"));

  // Drawing area and controls are those of the same hold rendered in-process
  // and released at that frame; only the readout, a real drawing time here,
  // differs.
  int frame = -1;
  for (int k : {stopped.frame, stopped.frame - 1, stopped.frame + 1, stopped.frame - 2,
                stopped.frame + 2}) {
    if (k < 0) continue;
    if (Differing(still, Snapshot({"move:GObutton", "hold:GObutton:" + std::to_string(k)}),
                  {kProctimeLabel}) == 0) {
      frame = k;
      break;
    }
  }
  EXPECT_GE(frame, 0) << "no rendering near frame " << stopped.frame << " matches the screen: "
                      << SameImage(still,
                                   Snapshot({"move:GObutton",
                                             "hold:GObutton:" + std::to_string(stopped.frame)}),
                                   "nearest", {kProctimeLabel})
                             .message();
  RecordProperty("frames_before_release", beforeRelease.frame);
  RecordProperty("frame_after_release", stopped.frame);
  std::printf(
      "frame %d on the screen %.3f s after the press (%.1f frames a second); stopped at frame %d\n",
      beforeRelease.frame, beforeRelease.seconds, beforeRelease.frame / beforeRelease.seconds,
      stopped.frame);
}

// From the start, outside at "1 : 3", one orbit turns the rolling circle four
// times; then the animation stops by itself with GO still held, however long
// the orbit took.
TEST_F(HoldingGo, ForAWholeOrbitCountsFourTurnsAndStops) {
  const std::vector<std::string> counts = [] {
    std::vector<std::string> t;
    for (int i = 0; i <= 100; ++i) t.push_back(std::to_string(i));
    return t;
  }();
  const std::vector<std::string> readouts = ReadoutCaptions();
  const std::vector<Image> countTable = LabelTable("rotationlabel", counts);
  const std::vector<Image> readoutTable = LabelTable("proctimelabel", readouts);
  ASSERT_EQ(countTable.size(), counts.size());
  ASSERT_EQ(readoutTable.size(), readouts.size());
  const Image done = Snapshot({"move:GObutton", "down:GObutton"});
  EXPECT_EQ(WhichCaption(s.Client().Crop(kProctimeLabel), readoutTable), 0)
      << "a readout before any frame";

  const auto pressed = Clock::now();
  s.Down();
  int early = -1;
  EXPECT_TRUE(WaitFor(
      s,
      [&](const Image& img) {
        early = WhichCaption(img.Crop(kProctimeLabel), readoutTable);
        return early != 0 && HasGoLook(img, kBlack, kWhite);  // -1: above 200 %
      },
      kPatience))
      << "no percentage in the readout and GO sunken while animating";

  // 1257 frames take 12.57 s at the least; read the screen only near that,
  // so as not to take the processor from the animation.
  Sleep((kOrbitFrames - 1) * kFramePeriod - 0.3 - SecondsSince(pressed));
  ASSERT_TRUE(s.WaitForClient(done, "whole orbit", {kProctimeLabel}, kPatience));
  const double orbit = SecondsSince(pressed);
  // The last frame is drawn after 1256 waits of more than 10 ms each.
  EXPECT_GE(orbit, (kOrbitFrames - 1) * kFramePeriod);

  // It stays there, GO sunken, the count at 4, the readout a percentage (on
  // a busy machine it can be above 200, past the table).
  Sleep(0.5);
  const Image after = s.Client();
  EXPECT_TRUE(SameImage(after, done, "half a second later", {kProctimeLabel}));
  EXPECT_TRUE(HasGoLook(after, kBlack, kWhite)) << "GO is not sunken at the end of the orbit";
  const int count = WhichCaption(after.Crop(kRotationLabel), countTable);
  EXPECT_EQ(count, 4);
  const int readout = WhichCaption(after.Crop(kProctimeLabel), readoutTable);
  EXPECT_NE(readout, 0) << "the readout shows no percentage";

  s.Up();
  ASSERT_TRUE(s.WaitForClient(Snapshot({"move:GObutton", "down:GObutton", "up:GObutton"}),
                              "released", {kProctimeLabel}));
  EXPECT_TRUE(HasGoLook(s.Client(), kWhite, kBlack)) << "GO is not raised after the release";

  RecordProperty("orbit_seen_ms", static_cast<int>(orbit * 1000));
  if (readout > 0) RecordProperty("readout_percent", readouts[readout]);
  std::printf("whole orbit seen after %.2f s; readout %s %%, early on %s %%\n", orbit,
              readout > 0 ? readouts[readout].c_str() : "over 200",
              early > 0 ? readouts[early].c_str() : "over 200");
}

}  // namespace
}  // namespace e2e
