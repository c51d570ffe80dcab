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
#include "scene/scene_state.h"
#include "tests/support/headless_app.h"
#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/toolkit/application.h"
#include "window/toolkit/sdl_backend.h"

namespace {

constexpr double kPeriod = 10000;  // microseconds

double MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// What the recording counter saw.
struct Frame {
  std::uint64_t t0 = 0;
  std::uint64_t t1 = 0;
  double wallT0 = 0;  // monotonic clock at t0, microseconds
};
std::vector<Frame> frames;
std::uint64_t waitReads = 0;

enum class Next { T0, T1, Wait };
Next next = Next::T0;

std::uint64_t RecordingCounter() {
  const std::uint64_t now = ReadCycleCounter();
  switch (next) {
    case Next::T0:
      frames.push_back({now, 0, MonotonicMicroseconds()});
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

// User plus system time of another process, from /proc; negative if unknown.
double ProcessCpuSeconds(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(f, line)) return -1;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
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
};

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

// Holds GO for the orbit: queues the pointer's arrival and a left press, and
// lets the window handle them; the press handler returns when the orbit is
// complete. Then releases GO.
void HoldGoForAnOrbit(const std::function<void(BackendEvent::Kind, int, int)>& push) {
  const TControl* go = Form1->GObutton;
  const int x = go->Left + go->Width / 2;
  const int y = go->Top + go->Height / 2;
  push(BackendEvent::Kind::MouseMove, x, y);
  push(BackendEvent::Kind::MouseDown, x, y);
  // Real input reaches the window a moment later.
  for (int i = 0; i < 5000 && scene.orbitAngle == 0; ++i) {
    Application->ProcessMessages();
    if (scene.orbitAngle == 0) SDL_Delay(1);
  }
  push(BackendEvent::Kind::MouseUp, x, y);
  Application->ProcessMessages();
}

// The real pointer, on the window called Orvandel.
void PushSdl(BackendEvent::Kind kind, int x, int y) {
  std::string command = "xdotool mouseup 1";
  if (kind == BackendEvent::Kind::MouseMove) {
    command = "xdotool search --name '^Orvandel$' mousemove --sync --window %1 " +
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

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: frame_pacing [--headless] [--inside] [--ratio 0..3] [--server-pid PID]\n");
    return 2;
  }
  CalibrateTimer();

  // The real window, or the same window on the headless backend.
  std::unique_ptr<SdlBackend> sdl;
  std::unique_ptr<TApplication> sdlApp;
  std::unique_ptr<HeadlessApp> headless;
  std::function<void(BackendEvent::Kind, int, int)> push;
  if (o.headless) {
    const std::uint16_t calibrated = cyclesPerMicrosecond;
    headless = std::make_unique<HeadlessApp>();
    cyclesPerMicrosecond = calibrated;  // the harness puts its own value there
    push = [&](BackendEvent::Kind kind, int x, int y) {
      if (kind == BackendEvent::Kind::MouseMove) headless->backend.PointerMove(x, y);
      if (kind == BackendEvent::Kind::MouseDown) headless->backend.Press(x, y);
      if (kind == BackendEvent::Kind::MouseUp) headless->backend.Release(x, y);
    };
  } else {
    sdl = std::make_unique<SdlBackend>();
    if (!sdl->Open()) {
      std::fprintf(stderr, "frame_pacing: cannot open a window: %s (try --headless)\n",
                   sdl->Error().c_str());
      return 1;
    }
    sdlApp = std::make_unique<TApplication>(*sdl);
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
    push = [scale = sdl->Scale()](BackendEvent::Kind kind, int x, int y) {
      PushSdl(kind, x * scale, y * scale);
    };
  }
  ChooseScene(o);

  frames.reserve(4096);
  readFrameCounter = RecordingCounter;
  rusage before{}, after{};
  const double serverBefore = o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1;
  getrusage(RUSAGE_SELF, &before);
  const double wallBefore = MonotonicMicroseconds();
  HoldGoForAnOrbit(push);
  const double wallAfter = MonotonicMicroseconds();
  getrusage(RUSAGE_SELF, &after);
  const double serverAfter = o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1;
  readFrameCounter = ReadCycleCounter;

  const SceneParams& p = o.inside ? insideTable[o.ratio] : outsideTable[o.ratio];
  std::printf(
      "frame_pacing: %s window, %s \"1 : %d\" (spin factor %d), %u cycles per microsecond\n",
      o.headless ? "headless" : "SDL", o.inside ? "inside" : "outside", o.ratio + 1, p.spinFactor,
      static_cast<unsigned>(cyclesPerMicrosecond));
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
    std::printf("X server (pid %d): CPU %.3f s over the orbit, %.1f %% of one core\n", o.serverPid,
                serverAfter - serverBefore, (serverAfter - serverBefore) / wallSeconds * 100);
  return 0;
}
