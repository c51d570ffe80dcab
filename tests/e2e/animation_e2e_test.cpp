// Holding GO with the real pointer and the real clock: the speed of the
// animation, a whole orbit with its turn count, and the readout.

#include <cmath>

#include "x_session.h"

namespace e2e {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr double kStep = 0.005;        // orbit angle per frame
constexpr int kOrbitFrames = 1257;     // frames of one orbit from a reset
constexpr double kFramePeriod = 0.01;  // seconds

// The frame on the screen, as a count of orbit steps from the start, for
// the starting sizes (outside, "1 : 3": the rolling circle of radius 60 runs
// 240 px from the centre): the step whose rolling circle covers the most
// black pixels.
int FrameOnScreen(const Image& client) {
  const double cx = kPaintBox.x + 305, cy = kPaintBox.y + 305;
  int best = -1, bestScore = -1;
  for (int k = 0; k <= kOrbitFrames; ++k) {
    const double a = k * kStep;
    const double x = cx - 240 * std::cos(a), y = cy - 240 * std::sin(a);
    int score = 0;
    for (int j = 0; j < 240; ++j) {
      const double phi = j * (2 * M_PI / 240);
      score += client.At(static_cast<int>(std::lround(x + 60 * std::cos(phi))),
                         static_cast<int>(std::lround(y + 60 * std::sin(phi)))) == kBlack;
    }
    if (score > bestScore) best = k, bestScore = score;
  }
  return best;
}

// Every caption "0.#" gives for 0 to 200 by tenths, after the empty one.
std::vector<std::string> ReadoutCaptions() {
  std::vector<std::string> texts{""};
  for (int i = 0; i <= 2000; ++i)
    texts.push_back(i % 10 ? std::to_string(i / 10).append(".").append(std::to_string(i % 10))
                           : std::to_string(i / 10));
  return texts;
}

void ExpectGoLook(const Image& img, std::uint32_t topLeft, std::uint32_t bottomRight) {
  const int midX = kGoButton.x + kGoButton.w / 2;
  EXPECT_EQ(img.At(midX, kGoButton.y - 2), topLeft);
  EXPECT_EQ(img.At(kGoButton.x - 2, kGoButton.y + 10), topLeft);
  EXPECT_EQ(img.At(midX, kGoButton.y + kGoButton.h + 1), bottomRight);
  EXPECT_EQ(img.At(kGoButton.x + kGoButton.w + 1, kGoButton.y + 10), bottomRight);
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

// A hold of about a second moves the rolling circle on by a step each 10 ms.
TEST_F(HoldingGo, ForASecondAdvancesAHundredFramesASecond) {
  const auto t0 = Clock::now();
  s.Down();
  const double pressed = SecondsSince(t0) / 2;  // midway through the command
  Sleep(1.0);
  const double t2 = SecondsSince(t0);
  s.Up();
  const double released = (t2 + SecondsSince(t0)) / 2;
  const double held = released - pressed;
  const Image shown = s.WaitUntilStill();

  // The drawing area and every control are those of the same hold rendered
  // in-process and released at the frame read from the screen; only the
  // readout, a real drawing time here, differs.
  const int estimate = FrameOnScreen(shown);
  int frame = -1;
  for (int k : {estimate, estimate - 1, estimate + 1, estimate - 2, estimate + 2}) {
    const std::string hold = "hold:GObutton:" + std::to_string(k);
    if (k < 0) continue;
    if (Differing(shown, Snapshot({"move:GObutton", hold}), {kProctimeLabel}) == 0) {
      frame = k;
      break;
    }
  }
  ASSERT_GE(frame, 0) << "no rendering near frame " << estimate << " matches the screen: "
                      << SameImage(shown, Snapshot({"move:GObutton", "hold:GObutton:" + std::to_string(estimate)}),
                                   "nearest", {kProctimeLabel})
                             .message();
  const double expected = held / kFramePeriod;
  EXPECT_NEAR(frame, expected, 0.1 * expected) << "held for " << held << " s";
  RecordProperty("held_ms", static_cast<int>(held * 1000));
  RecordProperty("frame", frame);
  std::printf("held %.3f s: frame %d on the screen, %.1f frames a second\n", held, frame, frame / held);
}

// From the start, outside at "1 : 3", one orbit turns the rolling circle four
// times; then the animation stops by itself with GO still held.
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
  EXPECT_EQ(WhichCaption(s.Client().Crop(kProctimeLabel), readoutTable), 0) << "a readout before any frame";

  const auto t0 = Clock::now();
  s.Down();
  Sleep(1.0);
  const Image during = s.Client();
  ExpectGoLook(during, kBlack, kWhite);
  const int early = WhichCaption(during.Crop(kProctimeLabel), readoutTable);
  EXPECT_GT(early, 0) << "the readout shows no percentage while animating";

  // 1257 frames take 12.57 s; read the screen only near the end, so as not
  // to take the processor from the animation.
  Sleep(kOrbitFrames * kFramePeriod - 0.3 - SecondsSince(t0));
  const double limit = 1.1 * kOrbitFrames * kFramePeriod;
  ASSERT_TRUE(s.WaitForClient(done, "whole orbit", {kProctimeLabel}, limit - SecondsSince(t0)));
  const double orbit = SecondsSince(t0);
  EXPECT_GE(orbit, (kOrbitFrames - 1) * kFramePeriod);

  // It stays there, GO sunken, the count at 4, the readout a percentage.
  Sleep(0.5);
  const Image after = s.Client();
  EXPECT_TRUE(SameImage(after, done, "half a second later", {kProctimeLabel}));
  ExpectGoLook(after, kBlack, kWhite);
  const int count = WhichCaption(after.Crop(kRotationLabel), countTable);
  EXPECT_EQ(count, 4);
  const int readout = WhichCaption(after.Crop(kProctimeLabel), readoutTable);
  EXPECT_GT(readout, 0) << "the readout shows no percentage";

  s.Up();
  ASSERT_TRUE(s.WaitForClient(Snapshot({"move:GObutton", "down:GObutton", "up:GObutton"}), "released",
                              {kProctimeLabel}));
  ExpectGoLook(s.Client(), kWhite, kBlack);

  RecordProperty("orbit_seen_ms", static_cast<int>(orbit * 1000));
  if (readout > 0) RecordProperty("readout_percent", readouts[readout]);
  std::printf("whole orbit seen after %.2f s; readout %s %%, after one second %s %%\n", orbit,
              readout > 0 ? readouts[readout].c_str() : "?", early > 0 ? readouts[early].c_str() : "?");
}

}  // namespace
}  // namespace e2e
