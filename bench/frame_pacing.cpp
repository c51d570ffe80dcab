// Holds GO for one whole orbit, with the real clock, and reports how evenly
// the frames came, how long drawing them took and what the orbit cost in CPU.
//
// By default it runs the program's own window on SDL, so it needs a display;
// under Xvfb, for example:
//   Xvfb :7 -screen 0 1024x768x24 &  DISPLAY=:7 frame_pacing
// --headless runs the same window on the headless backend instead (no
// screen: the frame's copy goes to a buffer). --inside and --ratio N (0..3,
// for "1 : 1" .. "1 : 4"; default 2) choose the scene. --server-pid PID also
// reports the CPU time that process (the X server) used over the orbit.
// --path shm|sdl|whole chooses how frames reach the X server: shm (the
// default) as the program does, through our own shared-memory presenter when
// the server has MIT-SHM; sdl through SDL's window surface, as without
// MIT-SHM; whole through SDL's window surface with every frame's whole
// drawing area presented, as the program did before it sent only what
// changed. --path own runs the program's own Wayland window instead of SDL
// (under a compositor; with --origin, since xdotool cannot find a Wayland
// window by name). --compare runs whole, sdl and shm one after another, each
// in a child process (SDL's video starts once per process).
//
// In-loop breakdown: frameBitmap is replaced by a bitmap that notes the time
// each canvas call on it begins (the fill, of the whole picture or of the
// last rolling circle's rectangle, is the first, the first shape the second), and the window's
// backend by one that notes when the window's pixels are first asked for (the copy into the drawing
// area begins) and when each present begins and ends, both inside RenderFrame and in the wait (the
// repaint of the labels). The floor follows the orbit: the same white fill of frameBitmap and copy
// of it into the window's pixels at the same 10 ms cadence, with nothing else.
//
// How: the cycle timer is calibrated as at start-up, the window is created
// and shown, then GO is pressed with the left button and held (on the SDL
// window with the real pointer, through xdotool, since the toolkit checks
// that a button it takes to be held really is), so the press handler runs
// the frame loop until the orbit is complete (1257 frames from a reset). The loop
// reads its counter through readFrameCounter at each frame's start (t0),
// after drawing (t1), and on every turn of its wait; a recording counter in
// its place tells these apart by following the loop's own rule: the first
// reading after the wait has seen more than 10,000 microseconds since t0 is
// the next frame's t0. Periods are t0 to the next t0, measured both in the
// calibrated microseconds the loop paces with and on the system's monotonic
// clock; drawing times are what the readout shows,
// CyclesToMicroseconds(t1 - t0).

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animation/animation_loop.h"
#include "bench/process_cpu.h"
#include "scene/scene_state.h"
#include "tests/support/headless_app.h"
#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/toolkit/graphics/raster.h"
#include "window/toolkit/platform/sdl/sdl_backend.h"
#if ORVANDEL_WAYLAND
#include "window/toolkit/platform/wayland_window.h"
#endif
#include "window/toolkit/ui/application.h"

namespace {

constexpr double kPeriod = 10000;  // microseconds

double MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// What the recording counter and the timing bitmap and backend saw; 0 for
// what did not happen in a frame.
struct Frame {
  std::uint64_t t0 = 0;
  std::uint64_t t1 = 0;
  double wallT0 = 0;              // monotonic clock at t0, microseconds
  std::uint64_t shapesStart = 0;  // the second canvas call on frameBitmap
  std::uint64_t copyStart = 0;    // the window's pixels first asked for
  std::uint64_t presentStart = 0;
  std::uint64_t presentEnd = 0;
  long long pixelsSent = 0;
  std::uint64_t labelStart = 0;  // in the wait
  std::uint64_t labelEnd = 0;
  double firstPoll = -1;  // the wait's first look for input, us
};
std::vector<Frame> frames;
std::uint64_t waitReads = 0;

enum class Next { T0, T1, Wait };
Next next = Next::T0;
int bitmapCalls = 0;  // canvas calls on frameBitmap in this frame
bool recording = false;

bool InRenderFrame() { return recording && next == Next::T1 && !frames.empty(); }
bool InWait() { return recording && next == Next::Wait && !frames.empty(); }

double Us(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) / cyclesPerMicrosecond;
}

// frameBitmap with a note of when each canvas call on it begins.
class TimingBitmap : public TBitmap {
 private:
  PixelView TargetPixels() override {
    if (InRenderFrame() && ++bitmapCalls == 2) frames.back().shapesStart = ReadCycleCounter();
    return View();
  }
};

// The window's backend, with notes of when its pixels are first asked for and
// when presents begin and end. --path whole widens every present inside
// RenderFrame to the whole drawing area.
class TimingBackend : public Backend {
 public:
  TimingBackend(Backend& inner, bool wholeFrame) : inner_(inner), wholeFrame_(wholeFrame) {}
  void CreateHiddenWindow(const std::string& title, int w, int h) override {
    inner_.CreateHiddenWindow(title, w, h);
  }
  void ShowWindow() override { inner_.ShowWindow(); }
  void DestroyWindow() override { inner_.DestroyWindow(); }
  PixelView Surface() override {
    if (InRenderFrame() && frames.back().copyStart == 0)
      frames.back().copyStart = ReadCycleCounter();
    if (InWait() && frames.back().labelStart == 0) frames.back().labelStart = ReadCycleCounter();
    return inner_.Surface();
  }
  void Present(const TRect& r0) override {
    const bool render = InRenderFrame();
    const bool wait = InWait();
    TRect r = r0;
    if (render && wholeFrame_) r = Form1->PaintBox1->BoundsRect();
    const std::uint64_t start = ReadCycleCounter();
    inner_.Present(r);
    const std::uint64_t end = ReadCycleCounter();
    if (render) {
      Frame& f = frames.back();
      if (f.presentStart == 0) f.presentStart = start;
      f.presentEnd = end;
      f.pixelsSent += static_cast<long long>(r.Width()) * r.Height();
    }
    if (wait) frames.back().labelEnd = end;
  }
  bool PollEvent(BackendEvent& e) override {
    if (!InWait() || frames.back().firstPoll >= 0) return inner_.PollEvent(e);
    const std::uint64_t start = ReadCycleCounter();
    const bool got = inner_.PollEvent(e);
    frames.back().firstPoll = Us(start, ReadCycleCounter());
    return got;
  }
  bool WaitEvent() override { return inner_.WaitEvent(); }
  void SetPointerCapture(bool on) override { inner_.SetPointerCapture(on); }

 private:
  Backend& inner_;
  bool wholeFrame_;
};

std::uint64_t RecordingCounter() {
  const std::uint64_t now = ReadCycleCounter();
  switch (next) {
    case Next::T0:
      frames.push_back({now, 0, MonotonicMicroseconds()});
      bitmapCalls = 0;
      next = Next::T1;
      break;
    case Next::T1:
      frames.back().t1 = now;
      next = Next::Wait;
      break;
    case Next::Wait:
      ++waitReads;
      // The loop's own test for the end of its wait.
      if (static_cast<std::int32_t>(CyclesToMicroseconds(static_cast<std::int64_t>(
              now - frames.back().t0))) > static_cast<std::int32_t>(kPeriod))
        next = Next::T0;
      break;
  }
  return now;
}

double CpuSeconds(const rusage& r) {
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? NAN : sum / static_cast<double>(v.size());
}

void PrintPeriods(const char* clock, const std::vector<double>& periods) {
  std::vector<double> dev;
  std::vector<double> onTime;  // periods without the frames the host held up by over 1 ms
  for (double p : periods) {
    dev.push_back(std::abs(p - kPeriod));
    if (p <= kPeriod + 1000) onTime.push_back(p);
  }
  const double mean = Mean(periods);
  const double meanOnTime = Mean(onTime);
  const double p99 = Percentile(dev, 0.99);
  const auto percent = [](double m) { return (m - kPeriod) / kPeriod * 100; };
  const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf("period, %s:\n", clock);
  std::printf("  mean %.2f us (%+.4f %%), median %.2f us\n", mean, percent(mean),
              Percentile(periods, 0.5));
  std::printf("  deviation from 10000 us: median %.2f, p99 %.2f, max %.2f us\n",
              Percentile(dev, 0.5), p99, Percentile(dev, 1.0));
  std::printf("  %zu of %zu periods over 1 ms late; without them the mean is %.2f us (%+.4f %%)\n",
              periods.size() - onTime.size(), periods.size(), meanOnTime, percent(meanOnTime));
  std::printf(
      "  goals: mean within 0.01 %%: %s (without the late ones: %s); p99 deviation <= 20 us: %s\n",
      verdict(std::abs(percent(mean)) <= 0.01), verdict(std::abs(percent(meanOnTime)) <= 0.01),
      verdict(p99 <= 20));
}

struct Options {
  bool headless = false;
  bool inside = false;
  int ratio = 2;
  int serverPid = 0;
  std::string path = "shm";
  bool compare = false;
  // Where the client area's top-left is on the X screen, for a window that
  // xdotool cannot find by name (a Wayland client under weston's x11
  // backend); -1 to find the window called Orvandel.
  int originX = -1;
  int originY = -1;
};

Options options;

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(argv[i], "--inside") == 0) {
      o.inside = true;
    } else if (std::strcmp(argv[i], "--ratio") == 0 && i + 1 < argc) {
      o.ratio = std::atoi(argv[++i]);
      if (o.ratio < 0 || o.ratio > 3) return false;
    } else if (std::strcmp(argv[i], "--server-pid") == 0 && i + 1 < argc) {
      o.serverPid = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--path") == 0 && i + 1 < argc) {
      o.path = argv[++i];
      if (o.path != "shm" && o.path != "sdl" && o.path != "whole" && o.path != "own") return false;
    } else if (std::strcmp(argv[i], "--compare") == 0) {
      o.compare = true;
    } else if (std::strcmp(argv[i], "--origin") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d", &o.originX, &o.originY) != 2) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Puts the scene on the chosen row through the ratio group's own command,
// which resets the orbit and draws the first frame.
void ChooseScene(const Options& o) {
  scene.rollMode = o.inside ? 0 : 1;
  Form1->ratiogroup->SetItemIndex(o.ratio);
  Form1->ratiogroupClick(Form1->ratiogroup);
}

TPoint GoCentre() {
  const TControl* go = Form1->GObutton;
  return {go->Left + go->Width / 2, go->Top + go->Height / 2};
}

// Puts the pointer on GO, before anything is measured: moving it there is
// not part of the orbit.
void PointAtGo(const std::function<void(BackendEvent::Kind, int, int)>& push) {
  const TPoint at = GoCentre();
  push(BackendEvent::Kind::MouseMove, at.x, at.y);
  Application->ProcessMessages();
}

// Holds GO for the orbit: a left press, which the window handles; the press
// handler returns when the orbit is complete. Then releases GO.
void HoldGoForAnOrbit(const std::function<void(BackendEvent::Kind, int, int)>& push) {
  const auto [x, y] = GoCentre();
  push(BackendEvent::Kind::MouseDown, x, y);
  // Real input reaches the window a moment later.
  for (int i = 0; i < 5000 && scene.orbitAngle == 0; ++i) {
    Application->ProcessMessages();
    if (scene.orbitAngle == 0) SDL_Delay(1);
  }
  push(BackendEvent::Kind::MouseUp, x, y);
  Application->ProcessMessages();
}

// The real pointer, on the window called Orvandel, or at --origin.
void PushSdl(BackendEvent::Kind kind, int x, int y) {
  std::string command = "xdotool mouseup 1";
  if (kind == BackendEvent::Kind::MouseMove && options.originX >= 0) {
    command = "xdotool mouseup 1 mousemove " + std::to_string(options.originX + x) + " " +
              std::to_string(options.originY + y);
  } else if (kind == BackendEvent::Kind::MouseMove) {
    // --sync waits for the pointer to move, and polls the server for many
    // seconds when it is already there: start from the screen's corner. A
    // run killed while GO was held leaves the button down on the server;
    // the server ignores the release of a button that is up.
    command =
        "xdotool mouseup 1 mousemove 0 0 && xdotool search --name '^Orvandel$' mousemove --sync "
        "--window %1 " +
        std::to_string(x) + " " + std::to_string(y);
  } else if (kind == BackendEvent::Kind::MouseDown) {
    command = "xdotool mousedown 1";
  }
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "frame_pacing: \"%s\" failed; the SDL window needs xdotool\n",
                 command.c_str());
    std::exit(1);
  }
}

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string one, five, fifteen;
  f >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Runs this program once per path, each in a child process, with the other
// arguments as given.
int Compare(int argc, char** argv) {
  int status = 0;
  for (const char* path : {"whole", "sdl", "shm"}) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> args;
      for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--compare") != 0) args.push_back(argv[i]);
      args.push_back(const_cast<char*>("--path"));
      args.push_back(const_cast<char*>(path));
      args.push_back(nullptr);
      execv("/proc/self/exe", args.data());
      _exit(127);
    }
    int s = 0;
    if (pid < 0 || waitpid(pid, &s, 0) != pid || !WIFEXITED(s) || WEXITSTATUS(s) != 0) status = 1;
    std::printf("\n");
  }
  return status;
}

void PrintPart(const char* name, const std::vector<double>& v) {
  if (v.empty()) {
    std::printf("  %-34s      -\n", name);
    return;
  }
  std::printf("  %-34s %7.1f %8.1f   (%zu frames)\n", name, Percentile(v, 0.5), Percentile(v, 0.99),
              v.size());
}

// The in-loop breakdown of the recorded frames.
void PrintBreakdown(double floorMedian) {
  std::vector<double> fill, shapes, copy, present, total, label, poll, sent;
  for (const Frame& f : frames) {
    if (f.t1 == 0) continue;
    total.push_back(Us(f.t0, f.t1));
    if (f.shapesStart) fill.push_back(Us(f.t0, f.shapesStart));
    if (f.shapesStart && f.copyStart) shapes.push_back(Us(f.shapesStart, f.copyStart));
    if (f.copyStart) copy.push_back(Us(f.copyStart, f.presentStart ? f.presentStart : f.t1));
    // A frame whose copy changed nothing presents nothing.
    if (f.copyStart) present.push_back(f.presentStart ? Us(f.presentStart, f.presentEnd) : 0.0);
    if (f.labelStart && f.labelEnd) label.push_back(Us(f.labelStart, f.labelEnd));
    if (f.firstPoll >= 0) poll.push_back(f.firstPoll);
    sent.push_back(static_cast<double>(f.pixelsSent));
  }
  std::printf("in-loop breakdown per frame, us:                 median      p99\n");
  PrintPart("fill (white: all, or what moved)", fill);
  PrintPart("shapes", shapes);
  PrintPart("copy into the window's pixels", copy);
  PrintPart("present", present);
  PrintPart("RenderFrame (what the readout shows)", total);
  PrintPart("label repaint in the wait", label);
  PrintPart("first look for input in the wait", poll);
  std::printf("  pixels sent per frame: median %.0f, p99 %.0f (the drawing area is 373321)\n",
              Percentile(sent, 0.5), Percentile(sent, 0.99));
  const double median = Percentile(total, 0.5);
  // Inside at "1 : 1" the rolling circle covers the whole fixed one.
  const double goal = options.inside && options.ratio == 0 ? 1.0 : 0.25;
  std::printf(
      "RenderFrame / floor (medians): %.2f (goal <= %.2f: %s); readout median %.2f %%"
      " (goal <= 2.0: %s)\n",
      median / floorMedian, goal, median / floorMedian <= goal ? "met" : "MISSED", median * 0.01,
      median * 0.01 <= 2.0 ? "met" : "MISSED");
}

// Fill and copy of the same buffers as RenderFrame's, at the loop's cadence,
// nothing else; returns the median time of the two.
double MeasureFloor(Backend& backend, int count) {
  std::vector<double> t, fill, copy;
  const TRect box = Form1->PaintBox1->BoundsRect();
  const PixelView picture = frameBitmap->View();
  for (int i = 0; i < count; ++i) {
    const std::uint64_t t0 = ReadCycleCounter();
    RasterFillRect(picture, picture.Bounds(), picture.Bounds(), ToPixel(clWhite));
    const std::uint64_t filled = ReadCycleCounter();
    const PixelView window = backend.Surface();
    RasterCopy(window, box, box.left, box.top, picture);
    const std::uint64_t t1 = ReadCycleCounter();
    t.push_back(Us(t0, t1));
    fill.push_back(Us(t0, filled));
    copy.push_back(Us(filled, t1));
    while (Us(t0, ReadCycleCounter()) <= kPeriod) {
    }
  }
  std::printf(
      "floor (fill + copy of the same buffers, every 10 ms, nothing else), us: median "
      "%.1f, p99 %.1f (%d frames); fill median %.1f, copy median %.1f\n",
      Percentile(t, 0.5), Percentile(t, 0.99), count, Percentile(fill, 0.5), Percentile(copy, 0.5));
  // What was drawn is not on the screen; leave the window as it was.
  RenderFrame();
  return Percentile(t, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: frame_pacing [--headless] [--inside] [--ratio 0..3] [--server-pid PID]"
                 " [--path shm|sdl|whole|own] [--compare] [--origin X,Y]\n");
    return 2;
  }
  options = o;
  if (o.compare) return Compare(argc, argv);
  CalibrateTimer();

  // The real window, or the same window on the headless backend.
  std::unique_ptr<SdlBackend> sdl;
  std::unique_ptr<Backend> own;  // the program's own Wayland window
  std::unique_ptr<TimingBackend> timing;
  std::unique_ptr<TApplication> sdlApp;
  std::unique_ptr<HeadlessApp> headless;
  Backend* backend = nullptr;
  std::function<void(BackendEvent::Kind, int, int)> push;
  if (o.headless) {
    const std::uint16_t calibrated = cyclesPerMicrosecond;
    headless = std::make_unique<HeadlessApp>();
    cyclesPerMicrosecond = calibrated;  // the harness puts its own value there
    backend = &headless->backend;
    push = [&](BackendEvent::Kind kind, int x, int y) {
      if (kind == BackendEvent::Kind::MouseMove) headless->backend.PointerMove(x, y);
      if (kind == BackendEvent::Kind::MouseDown) headless->backend.Press(x, y);
      if (kind == BackendEvent::Kind::MouseUp) headless->backend.Release(x, y);
    };
  } else {
    Backend* real = nullptr;
    if (o.path == "own") {
#if ORVANDEL_WAYLAND
      WaylandWindowSystem opened = OpenWaylandWindowSystem({"org.orvandel.Orvandel", ""});
      if (!opened.backend) {
        std::fprintf(stderr, "frame_pacing: no Wayland window of our own: %s\n",
                     opened.refusal != WaylandRefusal::kNoCompositor ? opened.whyNot.c_str()
                                                                  : "no compositor answers");
        return 1;
      }
      own = std::move(opened.backend);
      real = own.get();
#else
      std::fprintf(stderr, "frame_pacing: built without ORVANDEL_WAYLAND\n");
      return 1;
#endif
    } else {
      sdl = std::make_unique<SdlBackend>();
      sdl->preferOwnPresenter = o.path == "shm";
      if (!sdl->Open()) {
        std::fprintf(stderr, "frame_pacing: cannot open a window: %s (try --headless)\n",
                     sdl->Error().c_str());
        return 1;
      }
      real = sdl.get();
    }
    timing = std::make_unique<TimingBackend>(*real, o.path == "whole");
    backend = timing.get();
    sdlApp = std::make_unique<TApplication>(*timing);
    Application = sdlApp.get();
    sdlApp->Initialize();
    sdlApp->CreateForm(Form1);
    Form1->Show();
    // Let the window be mapped and painted before the orbit starts.
    for (int i = 0; i < 60; ++i) {
      sdlApp->ProcessMessages();
      SDL_Delay(5);
    }
    // SDL's x11 driver reports screen pixels: at a high-dpi scale each
    // client pixel is scale screen pixels wide.
    push = [scale = sdl ? sdl->Scale() : 1](BackendEvent::Kind kind, int x, int y) {
      PushSdl(kind, x * scale, y * scale);
    };
  }
  {
    auto* timed = new TimingBitmap;  // kept for the program's life, as the one it replaces
    timed->SetSize(frameBitmap->Width(), frameBitmap->Height());
    delete frameBitmap;
    frameBitmap = timed;
  }
  ChooseScene(o);

  PointAtGo(push);
  const std::string loadBefore = LoadAverage();
  frames.reserve(4096);
  readFrameCounter = RecordingCounter;
  recording = true;
  rusage before{}, after{};
  const double serverBefore = o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1;
  getrusage(RUSAGE_SELF, &before);
  const double wallBefore = MonotonicMicroseconds();
  HoldGoForAnOrbit(push);
  const double wallAfter = MonotonicMicroseconds();
  getrusage(RUSAGE_SELF, &after);
  const double serverAfter = o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1;
  recording = false;
  readFrameCounter = ReadCycleCounter;
  const double floorMedian = MeasureFloor(*backend, 500);
  const double bareWake = sdl && o.serverPid > 0 ? MeasureServerBareWakes(o.serverPid, 500) : -1;
  const std::string loadAfter = LoadAverage();

  const SceneParams& p = o.inside ? insideTable[o.ratio] : outsideTable[o.ratio];
  const char* how = o.headless ? "headless"
                    : own ? "the program's own Wayland window, our shared-memory presenter"
                    : sdl->UsesOwnPresenter()
                        ? "SDL, the video driver's own shared-memory presenter"
                    : o.path == "whole" ? "SDL's own presenter, whole frames"
                                        : "SDL's own presenter (window surface, else a "
                                          "renderer's texture)";
  std::printf(
      "frame_pacing: %s window (%s), %s \"1 : %d\" (spin factor %d), %u cycles per microsecond\n",
      how, o.path.c_str(), o.inside ? "inside" : "outside", o.ratio + 1, p.spinFactor,
      static_cast<unsigned>(cyclesPerMicrosecond));
  if (sdl && !sdl->UsesOwnPresenter())
    std::printf("  (no presenter of our own: %s)\n", sdl->WhyNoOwnPresenter().c_str());
  std::printf("load average before / after: %s / %s\n", loadBefore.c_str(), loadAfter.c_str());
  std::printf(
      "frames: %zu (a whole orbit from a reset is 1257); turns counted: %d; wait turns per frame: "
      "%.0f\n",
      frames.size(), scene.rotationCount,
      frames.empty() ? 0.0 : static_cast<double>(waitReads) / static_cast<double>(frames.size()));
  if (frames.size() < 2) {
    std::fprintf(stderr, "frame_pacing: the loop ran fewer than two frames\n");
    return 1;
  }

  std::vector<double> calibrated, wall, drawing;
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    calibrated.push_back(static_cast<double>(frames[i + 1].t0 - frames[i].t0) /
                         cyclesPerMicrosecond);
    wall.push_back(frames[i + 1].wallT0 - frames[i].wallT0);
  }
  for (const Frame& f : frames)
    drawing.push_back(
        static_cast<double>(CyclesToMicroseconds(static_cast<std::int64_t>(f.t1 - f.t0))));
  PrintPeriods("in the loop's calibrated microseconds", calibrated);
  PrintPeriods("on the monotonic clock", wall);
  PrintBreakdown(floorMedian);
  const double drawMedian = Percentile(drawing, 0.5);
  const double drawP99 = Percentile(drawing, 0.99);
  std::printf(
      "drawing (RenderFrame, copy and present included): median %.0f us (readout %.1f), p99 %.0f "
      "us "
      "(readout %.1f), max %.0f us\n",
      drawMedian, drawMedian * 0.01, drawP99, drawP99 * 0.01, Percentile(drawing, 1.0));
  std::size_t firstSecond = 0;
  while (firstSecond < frames.size() && frames[firstSecond].wallT0 - frames[0].wallT0 < 1e6)
    ++firstSecond;
  std::printf("frames begun in the first second: %zu; screen scale %d\n", firstSecond,
              sdl ? sdl->Scale() : 1);
  const double wallSeconds = (wallAfter - wallBefore) / 1e6;
  const double cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
  std::printf("orbit: wall %.3f s; CPU %.3f s (user %.3f, system %.3f), %.1f %% of one core\n",
              wallSeconds, cpuSeconds,
              static_cast<double>(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                  static_cast<double>(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6,
              static_cast<double>(after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                  static_cast<double>(after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e6,
              cpuSeconds / wallSeconds * 100);
  if (serverBefore >= 0 && serverAfter >= 0)
    std::printf(
        "display server (pid %d): CPU %.3f s over the orbit, %.1f %% of one core, %.0f us per frame"
        " (goal <= 100: %s)\n",
        o.serverPid, serverAfter - serverBefore, (serverAfter - serverBefore) / wallSeconds * 100,
        (serverAfter - serverBefore) * 1e6 / static_cast<double>(frames.size()),
        (serverAfter - serverBefore) * 1e6 / static_cast<double>(frames.size()) <= 100 ? "met"
                                                                                       : "MISSED");
  std::printf("frames per second over the orbit: %.1f\n",
              static_cast<double>(frames.size()) / wallSeconds);
  {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0 || line.rfind("Threads:", 0) == 0)
        std::printf("%s\n", line.c_str());
  }
  if (bareWake >= 0)
    std::printf("X server woken by one empty request every 10 ms, nothing else: %.0f us a wake\n",
                bareWake);
  return 0;
}
