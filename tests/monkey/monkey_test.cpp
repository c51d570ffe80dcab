// A seeded monkey: a random stream of input to the whole program on the
// headless backend, with the program's invariants checked after every event.
//
// The stream holds pointer moves anywhere (outside the window too), presses
// and releases of all three buttons on every control and off them (presses
// that are never released and releases that were never pressed among them),
// keys, the pointer leaving the window, exposes, resizes from 0 x 0 up to
// 8000 x 8000, and close requests; a close ends the program, and the stream
// goes on with a new one. While GO runs the frame loop, the next events are
// pushed from the backend's poll, that is from inside the loop's wait, on a
// clock the monkey drives: each reading moves it on by up to 1.5 ms, so
// drawing a frame seems to take that long, and each poll by up to 0.4 ms,
// now and then by 10 to 30 ms, longer than a frame. Half of the program's
// starts begin from a scene moved on by about 100 turns (see HeldForLong).
//
// Checked after every event: the circles' sizes are the row of the selected
// item in the table of the mode; the count is at most 100 and shown as it
// is; the orbit angle lies in [0, 2 pi + 0.005] and the spin angle in
// [0, 2 pi); loops nest at most 32 deep; and with no loop running, nothing
// is running. At the end every button is released and the same holds.
//
// ORVANDEL_MONKEY_SEED=N replays a run exactly; without it each run takes a
// new seed. The seed is printed first, and again with any failure.
// ORVANDEL_MONKEY_EVENTS=N sets the length of the stream (default 100,000).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "scene/rounding.h"
#include "tests/monkey/seeded_random.h"
#include "tests/support/fake_frame_clock.h"
#include "tests/support/headless_app.h"
#include "tests/support/orbit.h"

namespace {

// The circles' sizes, fixed radius, rolling radius, turns per orbit, for the
// items "1 : 1" to "1 : 4".
struct Row {
  int fixedRadius, rollRadius, spinFactor;
};
constexpr Row kOutside[4] = {{100, 100, 2}, {150, 75, 3}, {180, 60, 4}, {200, 50, 5}};
constexpr Row kInside[4] = {{300, 300, 0}, {300, 150, 1}, {300, 100, 2}, {300, 75, 3}};

constexpr double kTwoPiDouble = 6.283185307179586;

long EventsFromEnvironment() {
  if (const char* s = std::getenv("ORVANDEL_MONKEY_EVENTS"))
    return std::max(1L, std::strtol(s, nullptr, 0));
  return 100'000;
}

const char* KindName(BackendEvent::Kind k) {
  using K = BackendEvent::Kind;
  switch (k) {
    case K::MouseMove:
      return "move";
    case K::MouseDown:
      return "press";
    case K::MouseUp:
      return "release";
    case K::PointerLeftWindow:
      return "leave";
    case K::KeyDown:
      return "key down";
    case K::KeyUp:
      return "key up";
    case K::Exposed:
      return "expose";
    case K::Resized:
      return "resize";
    case K::CloseRequested:
      return "close";
    case K::TabbedInto:
      return "tabbed into";
  }
  return "?";
}

class Monkey : private SeededRandom {
 public:
  Monkey(std::uint64_t seed, long events)
      : SeededRandom(seed), total_(events), hugeAt_(Below(static_cast<int>(events))) {}

  // Runs the whole stream; an empty string when every check held, else what
  // failed and the events before it.
  std::string Run() {
    while (pushed_ < total_ && failure_.empty()) {
      if (!app_ || app_->App().Terminated()) Restart();
      PushRandomEvent();
      app_->Process();
      Check("after the messages were handled");
    }
    if (failure_.empty()) WindDown();
    return failure_;
  }

  long Pushed() const { return pushed_; }
  long Frames() const { return frames_; }
  int Starts() const { return starts_; }
  int DeepestNesting() const { return deepest_; }
  int MostTurns() const { return mostTurns_; }
  int HugeResizes() const { return hugeResizes_; }
  long EventsInLoops() const { return inLoops_; }

 private:
  // A new program, on the same clock, which goes on from where it stood.
  void Restart() {
    const std::uint64_t now = clock_ ? clock_->now : 1'000'000;
    clock_.reset();
    app_.reset();
    app_ = std::make_unique<HeadlessApp>();
    clock_.emplace(now);
    // Each reading is up to 1.5 ms after the one before, so the
    // drawing-time readout varies.
    clock_->onRead = [this] { clock_->Advance(static_cast<std::uint64_t>(Between(0, 1500))); };
    ++starts_;
    app_->backend.OnPoll = [this] { OnPoll(); };
    if (Chance(50)) HeldForLong();
  }

  // Counting up to 100 turns takes GO held for 20 orbits or more, 25,000
  // frames and up, and a press runs to the end of its orbit only when held
  // for 1257 frames; drawing them all would take most of the run. So at half
  // of the starts the scene first moves on by as many frames as bring the
  // count to 97 and up, with what the frame loop does at the end of each
  // frame (bring the angle back past a whole turn, step it, count the spin)
  // but without drawing or waiting: the state a user reaches by
  // holding GO press after press with no command between. Half of these
  // stop within 40 frames of an orbit's end, or on it, where the loop
  // ended by itself.
  void HeldForLong() {
    scene.rollMode = static_cast<std::uint8_t>(Below(2));
    app_->form->ratiogroup->SetItemIndex(Below(4));
    SelectSceneParams();
    app_->form->Invalidate();
    if (scene.spinFactor == 0) return;
    const long frames =
        std::lround(kTwoPiDouble / (scene.spinFactor * kOrbitStep) * Between(98, 104)) - Between(0, 60);
    for (long i = 0; i < frames; ++i) Step();
    const int r = Below(4);
    if (r < 2) {
      // On to the end of an orbit, or to within 40 frames of it.
      const long double stopAt = r == 0 ? kTwoPi : kTwoPi - static_cast<long double>(kOrbitStep) * Between(1, 40);
      while (!(scene.orbitAngle > stopAt)) Step();
    }
    RenderFrame();
  }

  // The end of a frame of the loop, as in RunAnimation.
  static void Step() {
    if (scene.orbitAngle >= kTwoPi)
      scene.orbitAngle = static_cast<double>(scene.orbitAngle - kTwoPi);
    scene.orbitAngle += kOrbitStep;
    AdvanceRotation(kOrbitStep);
  }

  // Every poll comes after the previous event was handled: check, move the
  // clock on, and now and then push the next event of the stream, so that
  // events arrive inside the frame loop's wait.
  void OnPoll() {
    Check("after an event");
    if (!failure_.empty()) {
      app_->App().Terminate();
      return;
    }
    if (animationDepth > 0 && scene.orbitAngle != lastAngle_) ++frames_;
    lastAngle_ = scene.orbitAngle;
    // Many events come within a frame; now and then the host holds the
    // program up for longer than a frame.
    const int us = Chance(1) ? Between(10'000, 30'000) : Between(0, 400);
    clock_->Advance(static_cast<std::uint64_t>(us));
    // Now and then, while GO runs, a calm stretch: few events and no
    // buttons, so the loop runs for hundreds of frames and turns are counted.
    if (animationDepth > 0 && calmLeft_ == 0 && Below(10000) < 3) calmLeft_ = Between(10, 60);
    if (pushed_ < total_ && Chance(calmLeft_ > 0 ? 2 : 80)) {
      if (animationDepth > 0) ++inLoops_;
      PushRandomEvent();
    }
  }

  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    std::ostringstream s;
    s << what << "\n  at event " << pushed_ << " of the stream, program start " << starts_
      << ", nesting " << animationDepth << "; the last events, oldest first:";
    for (int i = 0; i < kTrace; ++i) {
      const Traced& t = trace_[(traced_ + i) % kTrace];
      if (t.index == 0) continue;
      s << "\n    #" << t.index << " " << KindName(t.e.kind) << " x " << t.e.x << " y " << t.e.y;
      if (t.e.kind == BackendEvent::Kind::MouseDown || t.e.kind == BackendEvent::Kind::MouseUp)
        s << " button " << t.e.button;
      if (t.e.kind == BackendEvent::Kind::Resized) s << " to " << t.e.width << "x" << t.e.height;
      if (t.e.kind == BackendEvent::Kind::KeyDown || t.e.kind == BackendEvent::Kind::KeyUp)
        s << " key " << static_cast<int>(t.e.key) << (t.e.shift ? " shift" : "");
      s << (t.inLoop ? " (in a loop)" : "");
    }
    failure_ = s.str();
  }

  void Check(const char* when) {
    if (!failure_.empty()) return;
    deepest_ = std::max(deepest_, animationDepth);
    mostTurns_ = std::max(mostTurns_, static_cast<int>(scene.rotationCount));
    const std::string at = std::string(" ") + when;
    const int item = app_->form->ratiogroup->ItemIndex();
    if (scene.rollMode != 0 && scene.rollMode != 1)
      return Fail("the mode is " + std::to_string(scene.rollMode) + at);
    if (item < 0 || item > 3) return Fail("no ratio item is selected" + at);
    const Row& want = (scene.rollMode == 1 ? kOutside : kInside)[item];
    if (scene.fixedRadius != want.fixedRadius || scene.rollRadius != want.rollRadius ||
        scene.spinFactor != want.spinFactor) {
      std::ostringstream s;
      s << "sizes " << scene.fixedRadius << ", " << scene.rollRadius << ", "
        << int{scene.spinFactor} << " are not the row of item " << item << " in mode "
        << int{scene.rollMode} << at;
      return Fail(s.str());
    }
    if (scene.rotationCount > 100)
      return Fail("the count is " + std::to_string(scene.rotationCount) + at);
    if (app_->form->rotationlabel->Caption() != std::to_string(scene.rotationCount))
      return Fail("the count shows \"" + app_->form->rotationlabel->Caption() + "\" for " +
                  std::to_string(scene.rotationCount) + at);
    if (!(scene.orbitAngle >= 0 && scene.orbitAngle <= kTwoPiDouble + kOrbitStep))
      return Fail("the orbit angle is " + std::to_string(scene.orbitAngle) + at);
    if (!(scene.spinAngle >= 0 && scene.spinAngle < kTwoPiDouble))
      return Fail("the spin angle is " + std::to_string(scene.spinAngle) + at);
    if (animationDepth < 0 || animationDepth > kMaxAnimationDepth)
      return Fail("the loops are nested " + std::to_string(animationDepth) + " deep" + at);
    // With no loop left running, nothing may still count as running.
    if (animationDepth == 0 && running) return Fail("running with no loop" + at);
  }

  // At the end: every button up over the background, everything handled;
  // then no loop runs and nothing is running.
  void WindDown() {
    if (app_->App().Terminated()) return;
    app_->backend.OnPoll = [this] {
      Check("while winding down");
      clock_->Advance(10'001);
    };
    for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) app_->backend.Release(60, 460, b);
    app_->Process();
    Check("after every button was released");
    if (failure_.empty() && (running || animationDepth != 0))
      Fail("a loop runs after every button is up");
  }

  // A point of the client area or outside it; in or round GO in goPercent
  // of the cases.
  TPoint RandomPoint(int goPercent) {
    const TForm1* f = app_->form;
    const int w = f->ClientWidth(), h = f->ClientHeight();
    if (Chance(goPercent)) {
      const TControl* go = f->GObutton;
      return {Between(go->Left - 2, go->Left + go->Width + 1),
              Between(go->Top - 2, go->Top + go->Height + 1)};
    }
    switch (Below(8)) {
      case 0:  // anywhere, mostly outside the window
        return {Between(-10'000, 10'000), Between(-10'000, 10'000)};
      case 1:  // just round the window's edges
        return {Between(-3, 3) + (Chance(50) ? 0 : w), Between(-3, h + 3)};
      case 2:
      case 3:  // anywhere in the window
        return {Between(0, std::max(0, w - 1)), Between(0, std::max(0, h - 1))};
      default: {  // in or just round any control
        const auto& controls = f->Controls();
        const TControl* c =
            controls[static_cast<std::size_t>(Below(static_cast<int>(controls.size())))].get();
        return {Between(c->Left - 2, c->Left + c->Width + 1),
                Between(c->Top - 2, c->Top + c->Height + 1)};
      }
    }
  }

  // Mostly what a window on a screen can be; now and then nothing at all,
  // or 8000 pixels wide or high.
  TPoint RandomSize() {
    const int r = Below(1000);
    if (r < 20) return Chance(50) ? TPoint{8000, Between(0, 8)} : TPoint{Between(0, 8), 8000};
    if (r < 80) return {Between(0, 2), Between(0, 2)};
    if (r < 150)
      return Chance(50) ? TPoint{Between(0, 2), Between(0, 1200)}
                        : TPoint{Between(0, 1600), Between(0, 2)};
    return {Between(0, 1600), Between(0, 1200)};
  }

  void PushRandomEvent() {
    using K = BackendEvent::Kind;
    BackendEvent e;
    int r = Below(1000);
    if (calmLeft_ > 0) {
      --calmLeft_;
      r = Chance(70) ? 0 : Between(820, 990);  // moves, keys, leaving, exposes
    }
    if (r < 380) {
      e.kind = K::MouseMove;
    } else if (r < 600) {
      e.kind = K::MouseDown;
    } else if (r < 820) {
      e.kind = K::MouseUp;
    } else if (r < 920) {
      e.kind = Chance(50) ? K::KeyDown : K::KeyUp;
    } else if (r < 985) {
      e.kind = K::PointerLeftWindow;
    } else if (r < 991) {
      e.kind = K::Exposed;
    } else if (r < 997) {
      e.kind = K::Resized;
    } else {
      e.kind = Chance(10) ? K::CloseRequested : K::MouseMove;
    }
    // Once a run, at a random point of the stream, the window grows to
    // 8000 x 8000. Not more often: on this kind of virtual machine the first
    // touch of the 2 x 256 MB that the headless window then holds costs
    // about 10 s (75 us a page); a real window's surface costs the same.
    if (pushed_ == hugeAt_) e.kind = K::Resized;
    if (e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::MouseUp) {
      // Each press on GO starts a frame loop, and frames are what the run
      // spends its time on; releases and moves go there more often.
      const TPoint p = RandomPoint(e.kind == K::MouseDown ? 8 : 30);
      e.x = p.x;
      e.y = p.y;
      e.button = static_cast<TMouseButton>(Below(3));
      e.shift = Chance(10);
    }
    if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
      e.key = static_cast<KeyCode>(Below(8));
      e.shift = Chance(30);
    }
    ++pushed_;
    trace_[traced_] = {pushed_, e, animationDepth > 0};
    traced_ = (traced_ + 1) % kTrace;
    if (e.kind == K::Resized) {
      // The backend's surface takes the new size at once, as a real window's
      // does, before the program hears of it.
      const TPoint size = pushed_ == hugeAt_ + 1 ? TPoint{8000, 8000} : RandomSize();
      if (size.x * size.y >= 8000 * 8000) ++hugeResizes_;
      app_->backend.Resize(size.x, size.y);
      trace_[(traced_ + kTrace - 1) % kTrace].e.width = size.x;
      trace_[(traced_ + kTrace - 1) % kTrace].e.height = size.y;
      return;
    }
    app_->backend.Push(e);
  }

  struct Traced {
    long index = 0;
    BackendEvent e;
    bool inLoop = false;
  };
  static constexpr int kTrace = 24;

  const long total_;
  const long hugeAt_;  // the index of the event that resizes to 8000 x 8000
  std::unique_ptr<HeadlessApp> app_;
  long pushed_ = 0;
  long inLoops_ = 0;
  int starts_ = 0;
  int deepest_ = 0;
  int mostTurns_ = 0;
  long frames_ = 0;
  double lastAngle_ = 0;
  int hugeResizes_ = 0;
  int calmLeft_ = 0;
  std::optional<FakeFrameClock> clock_;  // made after each program, which resets the counter
  Traced trace_[kTrace];
  int traced_ = 0;
  std::string failure_;
};

TEST(Monkey, RandomInputKeepsTheProgramsInvariants) {
  const std::uint64_t seed = MonkeySeed();
  const long events = EventsFromEnvironment();
  std::printf("monkey: seed %llu (replay with ORVANDEL_MONKEY_SEED=%llu), %ld events\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), events);
  std::fflush(stdout);

  Monkey monkey(seed, events);
  const auto start = std::chrono::steady_clock::now();
  const std::string failure = monkey.Run();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "monkey: %ld events (%ld inside a frame loop, about %ld frames), %d program starts, deepest "
      "nesting %d, "
      "most turns %d, %d resizes to 8000 x 8000, in %.1f s: %.0f events a second\n",
      monkey.Pushed(), monkey.EventsInLoops(), monkey.Frames(), monkey.Starts(),
      monkey.DeepestNesting(), monkey.MostTurns(), monkey.HugeResizes(), seconds,
      static_cast<double>(monkey.Pushed()) / seconds);
  EXPECT_EQ(failure, "") << "seed " << seed << ": replay with ORVANDEL_MONKEY_SEED=" << seed;
  EXPECT_GE(monkey.Pushed(), events);
}

}  // namespace
