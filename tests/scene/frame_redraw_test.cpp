// A frame redraws and shows only what moved since the last one. Whatever
// came between two frames (the first showing of the window, exposes,
// resizes, the mode box, ratio changes, resets), the picture and what the
// drawing area shows must be exactly what a whole frame of the same scene
// draws. The frame loop runs as the user holds GO, on a clock that ends
// every frame's wait after one round of messages; the test's events come in
// through the toolkit, from the loop's wait as a user's would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/frame_loop_test.h"

namespace {

// Draws a whole frame of the scene as it stands on the picture given, in
// place of the program's. The program's record of its last frame is put
// back afterwards, so the program goes on as it would have.
void DrawWholeFrame(TBitmap& on) {
  TBitmap* const kept = frameBitmap;
  const DrawnFrame record = drawnFrame;
  if (on.Width() != kept->Width() || on.Height() != kept->Height())
    on.SetSize(kept->Width(), kept->Height());
  frameBitmap = &on;
  InvalidateFrame();
  RenderFrame();
  frameBitmap = kept;
  drawnFrame = record;
}

// Where the row of n pixels a first differs from b, or n.
int FirstDifference(const Pixel* a, const Pixel* b, int n) {
  if (std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(Pixel)) == 0) return n;
  return static_cast<int>(std::mismatch(a, a + n, b).first - a);
}

class FrameRedraw : public FrameLoopTest {
 protected:
  // The loop reads its counter at a frame's start, right after drawing it,
  // and at the end of each wait; one round of messages per wait makes it
  // three readings a frame, as long as no loop runs inside another.
  FrameRedraw() {
    clock.onRead = [this] {
      const long reading = readings_++;
      if (reading % 3 == 1) AfterFrame();
      if (reading % 3 == 2 && wholeNext_) {
        EXPECT_FALSE(drawnFrame.valid) << "the next frame is not drawn whole";
        wholeNext_ = false;
      }
    };
  }

  // Empty when the picture and the drawing area on the screen (as much of it
  // as the client area holds) are the whole frame's; else where they differ.
  std::string Mismatch() {
    const PixelView screen = app.backend.ScreenPixels();
    const TRect box = app.form->PaintBox1->BoundsRect();
    const TRect seen = box.Intersect({0, 0, screen.width, screen.height});
    // The whole frame goes to the window as well, so what the screen shows
    // is taken first.
    shown_.clear();
    for (int y = seen.top; y < seen.bottom; ++y)
      shown_.insert(shown_.end(), screen.Row(y) + seen.left, screen.Row(y) + seen.right);
    DrawWholeFrame(whole_);
    const PixelView whole = whole_.View();
    const PixelView picture = frameBitmap->View();
    std::ostringstream s;
    s << std::hex;
    for (int y = 0; y < whole.height; ++y) {
      const int x = FirstDifference(picture.Row(y), whole.Row(y), whole.width);
      if (x < whole.width) {
        s << "the picture has " << picture.Row(y)[x] << " where the whole frame has "
          << whole.Row(y)[x] << std::dec << ", at (" << x << ", " << y << ")";
        return s.str();
      }
    }
    for (int y = seen.top; y < seen.bottom; ++y) {
      const Pixel* row = shown_.data() + static_cast<std::size_t>(y - seen.top) * seen.Width();
      const Pixel* want = whole.Row(y - box.top) + (seen.left - box.left);
      const int x = FirstDifference(row, want, seen.Width());
      if (x < seen.Width()) {
        s << "the drawing area shows " << row[x] << " where the whole frame has " << want[x]
          << std::dec << ", at (" << seen.left - box.left + x << ", " << y - box.top << ")";
        return s.str();
      }
    }
    return {};
  }

  void AfterFrame() {
    ++frames_;
    if (!failure_.empty()) return;
    const std::string m = Mismatch();
    if (m.empty()) return;
    std::ostringstream s;
    s << m << ", frame " << frames_ << " (mode " << int{scene.rollMode} << ", ratio item "
      << app.form->ratiogroup->ItemIndex() << ", orbit angle " << scene.orbitAngle << ", window "
      << app.form->ClientWidth() << " x " << app.form->ClientHeight() << ")";
    failure_ = s.str();
    running = false;  // the loop ends after this frame
  }

  // Queues a click, for the loop's wait to handle.
  void Click(const TControl* c) {
    app.Press(c);
    app.Release(c);
  }

  void Choose(int mode, int item) {
    if (scene.rollMode != mode) app.Click(app.form->modebox);
    app.QueueRatioClick(item);
    app.Process();
    app.Click(app.form->resetBtn);
  }

  TBitmap whole_;
  std::vector<Pixel> shown_;
  long readings_ = 0;
  int frames_ = 0;
  bool wholeNext_ = false;  // an event in this wait must make the next frame whole
  std::string failure_;
};

// Each kind of event that can come between two frames, sent while GO is
// held (from the loop's wait) or before GO is pressed, followed by frames
// that must all be the whole frame's.
TEST_F(FrameRedraw, FramesAfterEachKindOfInterruptionAreTheWholeFrame) {
  struct Case {
    const char* what;
    bool whileHeld;
    bool drawsWholeNext;  // the event leaves the next frame to draw everything
    bool restartsOrbit;   // a command: the orbit starts again from it
    std::function<void()> send;
  };
  // The focus moves between the ratio group and the reset button.
  const auto focus = [this](TControl* c) {
    if (!c->Focused()) app.backend.Key(KeyCode::Tab);
  };
  const Case cases[] = {
      {"an expose", true, true, false, [this] { app.backend.Expose(); }},
      {"a resize to less than the drawing area", true, true, false,
       [this] { app.backend.Resize(400, 300); }},
      {"a resize back to the whole window", true, true, false,
       [this] { app.backend.Resize(754, 629); }},
      // Nothing shows, so nothing is repainted: the resize back does it.
      {"a resize to nothing", true, false, false, [this] { app.backend.Resize(0, 0); }},
      {"a resize larger than the window", true, true, false,
       [this] { app.backend.Resize(900, 700); }},
      {"another ratio by the arrow keys", true, false, true,
       [&] {
         focus(app.form->ratiogroup);
         app.backend.Key(app.form->ratiogroup->ItemIndex() < 3 ? KeyCode::Right : KeyCode::Left);
       }},
      {"reset by the keyboard", true, false, true,
       [&] {
         focus(app.form->resetBtn);
         app.backend.Key(KeyCode::Return);
       }},
      {"the mode box", false, false, true, [this] { app.Click(app.form->modebox); }},
      {"a ratio item", false, false, true,
       [this] {
         app.QueueRatioClick((app.form->ratiogroup->ItemIndex() + 3) % 4);
         app.Process();
       }},
      {"the reset button", false, false, true, [this] { app.Click(app.form->resetBtn); }},
  };
  // The window shown first: its first frame is drawn whole.
  EXPECT_FALSE(drawnFrame.valid);
  int start = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int item = start % 4, mode = start / 4 % 2;
    ++start;
    Choose(mode, item);
    if (!c.whileHeld) {
      // A few frames first, so the event comes after frames drawn in part.
      atPoll = [&](int) {
        if (FramesDone() == 5 && running) ReleaseGo();
      };
      PressGo();
      c.send();
    }
    // The event comes in the wait after the fifth frame; six more follow.
    const int framesBefore = frames_;
    const int sendAfter = c.whileHeld ? 5 : 0;
    bool sent = !c.whileHeld, released = false;
    atPoll = [&](int) {
      if (!sent && frames_ - framesBefore == sendAfter) {
        sent = true;
        c.send();
        wholeNext_ = c.drawsWholeNext;
      }
      if (!released && frames_ - framesBefore == sendAfter + 6) {
        released = true;
        ReleaseGo();
      }
    };
    PressGo();
    EXPECT_EQ(frames_ - framesBefore, sendAfter + 6);
    ASSERT_EQ(failure_, "");
    EXPECT_FALSE(wholeNext_) << "the event never reached the loop's wait";
    if (c.restartsOrbit) {
      EXPECT_LT(FramesDone(), 8) << "the command did not restart the orbit";
    }
    atPoll = nullptr;  // it holds this case's locals
    app.backend.Resize(754, 629);
    app.Process();
  }
}

// While the scene moves on, a frame shows no more than the rectangles of the
// last and the new rolling circle; while it stands still (inside "1 : 1"),
// a frame shows nothing at all.
TEST_F(FrameRedraw, FramesShowOnlyWhatMoved) {
  for (int mode : {1, 0}) {
    for (int item = 0; item < 4; ++item) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " item " << item);
      Choose(mode, item);
      int presents = app.backend.PresentCount();
      int framesSeen = 0;
      int largest = 0;
      clock.onRead = [&, reading = 0L]() mutable {
        const long r = reading++ % 3;
        if (r == 0) presents = app.backend.PresentCount();  // a frame begins
        if (r != 1) return;
        // Right after drawing: what this frame presented, if anything, is
        // the last present. The first frame of the press is drawn whole.
        const bool presented = app.backend.PresentCount() != presents;
        if (++framesSeen == 1) return;
        if (presented) {
          const TRect shown = app.backend.LastPresent();
          largest = std::max({largest, shown.Width(), shown.Height()});
          EXPECT_TRUE(app.form->PaintBox1->BoundsRect().Intersect(shown) == shown);
        }
        if (mode == 0 && item == 0) {
          EXPECT_FALSE(presented) << "frame " << framesSeen;
        }
      };
      atPoll = [&](int) {
        if (FramesDone() == 200 && running) ReleaseGo();
      };
      PressGo();
      EXPECT_EQ(framesSeen, 201);
      // The rolling circle's box, its pens reaching two pixels beyond it, and
      // the pixel or two it moves in a frame.
      EXPECT_LE(largest, 2 * scene.rollRadius + 8);
      if (mode == 0 && item == 0) {
        EXPECT_EQ(largest, 0);
      } else {
        EXPECT_GT(largest, 2 * scene.rollRadius);
      }
      clock.onRead = nullptr;  // it holds this row's locals
    }
  }
}

// Thousands of frames with GO pressed and released at random, ratio changes
// and resets by the keyboard while it is held, the mode box, ratio items and
// reset clicked between holds, resizes and exposes at any time: after every
// frame the picture and the drawing area are the whole frame's.
TEST_F(FrameRedraw, RandomSessionsAlwaysShowTheWholeFrame) {
  std::uint64_t seed = 20261216;
  if (const char* s = std::getenv("ORVANDEL_REDRAW_SEED")) seed = std::strtoull(s, nullptr, 0);
  SCOPED_TRACE(testing::Message() << "seed " << seed << " (ORVANDEL_REDRAW_SEED replays it)");
  std::mt19937_64 rng(seed);
  const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
  const auto resize = [&] {
    if (below(2) == 0)
      app.backend.Resize(754, 629);
    else
      app.backend.Resize(below(1000), below(800));
  };
  constexpr int kFrames = 3000;
  bool released = false;
  // Only from the loop's wait: a resize pushed behind GO's press would
  // replace the window's pixels before the frame its loop draws first, and
  // the window would learn of it only after that frame.
  atPoll = [&](int) {
    if (!running || !failure_.empty()) return;
    const int r = below(1000);
    if (r < 25) {
      ReleaseGo();
      released = true;
      // A click in the same wait, once GO lets the pointer go.
      const int k = below(6);
      if (k == 0) Click(app.form->modebox);
      if (k == 1) app.QueueRatioClick(below(4));
      if (k == 2) Click(app.form->resetBtn);
    } else if (r < 60) {
      const KeyCode arrows[] = {KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down};
      app.backend.Key(arrows[below(4)]);
    } else if (r < 75) {
      app.backend.Key(KeyCode::Tab, below(2) == 0);
    } else if (r < 90) {
      app.backend.Key(below(2) == 0 ? KeyCode::Space : KeyCode::Return);
    } else if (r < 100) {
      resize();
    } else if (r < 110) {
      app.backend.Expose();
    }
  };
  while (frames_ < kFrames && failure_.empty()) {
    switch (below(8)) {
      case 0:
        app.Click(app.form->modebox);
        break;
      case 1:
        app.QueueRatioClick(below(4));
        app.Process();
        break;
      case 2:
        app.Click(app.form->resetBtn);
        break;
      case 3:
        resize();
        app.Process();
        break;
      case 4:
        app.backend.Expose();
        app.Process();
        break;
      default:
        break;
    }
    released = false;
    PressGo();
    if (!released) {  // the orbit ended with GO still held
      ReleaseGo();
      app.Process();
    }
  }
  EXPECT_EQ(failure_, "");
  EXPECT_GE(frames_, kFrames);
}

}  // namespace
