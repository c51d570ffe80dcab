// Memory sized to the window, on a real X server with MIT-SHM: a window
// made as large as the program draws (8192 x 8192) and brought back gives
// back what it took, shared memory and resident memory alike, while GO is
// held; and a size whose memory the program cannot have (an address-space
// limit, as a launcher may set) is no failure: the window keeps its last
// picture with the form's colour beyond it, warns once, answers, and draws
// normally again once it is back at its size.

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

constexpr int kLargestSide = 8192;
constexpr long kMiB = 1024;  // in KiB

// The program's resident memory in KiB (VmRSS), or -1 once it has gone.
long ResidentKiB(pid_t pid) {
  const std::string kib = ProcessStatusField(pid, "VmRSS");
  return kib.empty() ? -1 : std::stol(kib);
}

// KiB of the System V shared-memory segments the program made that are
// still attached somewhere (its own side or the X server's).
long SharedMemoryKiB(pid_t pid) {
  std::ifstream in("/proc/sysvipc/shm");
  std::string line;
  std::getline(in, line);  // the heading
  long long bytes = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    long long key = 0, id = 0, size = 0, creator = 0;
    std::string perms;
    if ((row >> key >> id >> perms >> size >> creator) && creator == pid) bytes += size;
  }
  return static_cast<long>(bytes / 1024);
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

constexpr double kPatience = kSanitized ? 120 : 60;

// Resizes the window to the largest size and maps it again there, so that
// it is drawn whole and not only where the screen shows it.
void MakeLargest(Session& s, int width = kLargestSide, int height = kLargestSide) {
  s.Resize(width, height);
  s.Unmap();
  s.Map();
}

TEST(Memory, AWindowBroughtBackFromTheLargestSizeGivesItsMemoryBack) {
  Session s;
  ASSERT_TRUE(StartShowingTheRendering(s));
  ASSERT_TRUE(s.WaitUntilIdle(kPatience));
  const pid_t pid = s.ProgramPid();
  const long rssBefore = ResidentKiB(pid);
  const long shmBefore = SharedMemoryKiB(pid);

  MakeLargest(s);
  // The premise: the presenter took shared memory for the large window.
  long shmLarge = 0;
  for (const auto start = Clock::now(); SecondsSince(start) < kPatience;) {
    shmLarge = std::max(shmLarge, SharedMemoryKiB(pid));
    if (shmLarge >= 256 * kMiB) break;
    Sleep(0.2);
  }
  ASSERT_GE(shmLarge, 256 * kMiB) << "the large window was never shown from shared memory";
  ASSERT_TRUE(s.WaitUntilIdle(kPatience)) << s.ProgramStderr();
  const long rssLarge = ResidentKiB(pid);

  s.Resize(kClientWidth, kClientHeight);
  ASSERT_TRUE(s.WaitUntilIdle(kPatience)) << s.ProgramStderr();
  ASSERT_TRUE(HoldGo(s));
  long rssMost = 0, shmMost = 0;
  for (const auto start = Clock::now(); SecondsSince(start) < 6;) {
    rssMost = std::max(rssMost, ResidentKiB(pid));
    shmMost = std::max(shmMost, SharedMemoryKiB(pid));
    Sleep(0.25);
  }
  s.Up();
  std::printf(
      "before: RSS %ld KiB, shared memory %ld KiB; at 8192 x 8192: %ld / %ld KiB; "
      "holding GO after: at most %ld / %ld KiB\n",
      rssBefore, shmBefore, rssLarge, shmLarge, rssMost, shmMost);
  EXPECT_LE(shmMost, shmBefore + 4 * kMiB) << "the shared memory did not follow the window back";
  // AddressSanitizer keeps freed memory in quarantine, resident.
  if (!kSanitized) {
    EXPECT_LE(rssMost, rssBefore + 16 * kMiB) << "resident memory did not come back";
  }

  s.RequestClose();
  EXPECT_EQ(s.WaitExit(kPatience), 0) << s.ProgramStderr();
}

// The picture on the screen while the window is larger than its client
// area: the area it keeps shows `expected` (outside the ignored boxes), and
// the form's colour fills what the screen shows beyond it.
testing::AssertionResult ShowsKeptPictureAndColourBeyond(Session& s, const Image& expected,
                                                         const std::vector<Box>& ignore) {
  constexpr std::uint32_t kFormColour = 0xD4D0C8;  // clBtnFace
  std::string last;
  for (const auto start = Clock::now(); SecondsSince(start) < kPatience; Sleep(0.2)) {
    const Image shown = s.Client();
    if (shown.width <= kClientWidth + 8 || shown.height <= kClientHeight + 8) {
      last = "the window is not larger than its client area on the screen";
      continue;
    }
    const int differing = Differing(shown.Crop({0, 0, kClientWidth, kClientHeight}), expected, ignore);
    int notColour = 0;
    for (int y = 0; y < shown.height; y += 7)
      for (int x = 0; x < shown.width; x += 7)
        if ((x >= kClientWidth || y >= kClientHeight) && shown.At(x, y) != kFormColour) ++notColour;
    if (differing == 0 && notColour == 0) return testing::AssertionSuccess();
    last = std::to_string(differing) + " pixels of the kept picture differ, " +
           std::to_string(notColour) + " sampled pixels beyond it are not the form's colour";
  }
  return testing::AssertionFailure() << last;
}

// A process under a 200 MiB address-space limit has room for the window at
// its size, not for an 8192 x 8192 client area.
TEST(Memory, AWindowLargerThanTheMemoryAllowsKeepsItsLastPictureAndGoesOn) {
  if (kSanitized)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow memory "
                    "and cannot start under an address-space limit";
  Session s;
  s.Start({"prlimit", "--as=" + std::to_string(200 << 20), "--", ORVANDEL_EXE});
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  s.MoveAway();
  ASSERT_TRUE(s.WaitForClient(Snapshot(), "start under the limit"));
  const std::string warning = "warning: not enough memory";

  MakeLargest(s);
  ASSERT_TRUE(ShowsKeptPictureAndColourBeyond(s, Snapshot(), {})) << s.ProgramStderr();
  ASSERT_TRUE(s.ProgramRunning()) << s.ProgramStderr();

  // It answers: GO animates in the area it keeps, frame after frame, and
  // the mode box switches to rolling inside, from the start.
  ASSERT_TRUE(HoldGo(s));
  Sleep(0.5);
  s.Up();
  ASSERT_TRUE(s.WaitUntilIdle(kPatience)) << "still animating after the release";
  s.Move(Where("modebox"));
  s.Down();
  s.Up();
  const std::vector<std::string> done = {"move:GObutton", "click:GObutton", "move:modebox",
                                         "click:modebox"};
  const Image inside = Snapshot(done);
  ASSERT_TRUE(ShowsKeptPictureAndColourBeyond(s, inside, {kProctimeLabel}));
  // Another size too large for the memory: the same shortage, no new line.
  MakeLargest(s, kLargestSide - 100, kLargestSide);
  ASSERT_TRUE(s.WaitUntilIdle(kPatience));
  EXPECT_EQ(CountOf(s.ProgramStderr(), warning), 1) << s.ProgramStderr();

  // Back at its size it draws everything again. The looks of GO and the
  // mode box under the pointer depend on the moves xdotool made, which the
  // rendering does not follow; everything else must be as rendered.
  s.Resize(kClientWidth, kClientHeight);
  // Their bevels lie two pixels round them.
  const auto withBevel = [](Box b) { return Box{b.x - 2, b.y - 2, b.w + 4, b.h + 4}; };
  EXPECT_TRUE(s.WaitForClient(inside, "back at its size",
                              {kProctimeLabel, withBevel(kGoButton), withBevel(kModeBox)}));

  // A new shortage is told again.
  MakeLargest(s);
  ASSERT_TRUE(s.WaitUntilIdle(kPatience));
  EXPECT_EQ(CountOf(s.ProgramStderr(), warning), 2) << s.ProgramStderr();

  s.RequestClose();
  EXPECT_EQ(s.WaitExit(kPatience), 0) << s.ProgramStderr();
}

}  // namespace
}  // namespace e2e
