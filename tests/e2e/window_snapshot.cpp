// orvandel_snapshot: renders the Orvandel window in-process on the headless
// backend and writes its client area as a binary PPM (P6). A test tool: the
// end-to-end tests compare the real window on an X server with these
// renderings, and docs/window.png is made from one:
//   orvandel_snapshot window.ppm && convert window.ppm -strip docs/window.png
//
//   orvandel_snapshot OUT.ppm [ACTION...]
//       The window as shown at start, after the actions in order:
//         move:T  down:T  up:T  click:T   pointer input at target T
//         hold:T:K     press at T and release during the wait of frame K,
//                      so the drawing area shows the frame at angle K * 0.005
//         resize:W,H   the window's client area becomes W x H
//       A target is a control's name (its centre), "ratiogroup/N" (the
//       centre of item N) or "X,Y" in client coordinates. Time runs on a
//       clock of our own while the animation runs, a frame per round of
//       messages, so a whole orbit takes a moment; the proctime readout then
//       shows what that clock gives, not a real drawing time.
//   orvandel_snapshot --label-table NAME OUT.ppm TEXT...
//       The label or static text NAME drawn with each caption in turn, the
//       pictures stacked from top to bottom.
//   orvandel_snapshot --where T
//       Prints target T as "X Y" in client coordinates.
//   orvandel_snapshot --help
//       Prints these forms.
//   orvandel_snapshot --orbit DIR EVERY
//       One whole orbit as the window starts (outside, "1 : 3"), GO held
//       until the loop stops by itself: the window during every EVERYth
//       frame, then after GO's release, as DIR/frame-NNNN.ppm. Time runs on
//       the real cycle counter, calibrated first, so the proctime readout
//       shows the real drawing time of this in-memory window. The README's
//       animation is made from these (scripts/make_orbit_animation.sh).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_frame_clock.h"
#include "tests/support/headless_app.h"
#include "tests/support/orbit.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "orvandel_snapshot: %s\n", message.c_str());
  std::exit(2);
}

bool WritePpm(const std::string& path, PixelView view) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", view.width, view.height);
  std::vector<unsigned char> row(static_cast<std::size_t>(view.width) * 3);
  for (int y = 0; y < view.height; ++y) {
    const Pixel* p = view.Row(y);
    for (int x = 0; x < view.width; ++x) {
      row[3 * x] = static_cast<unsigned char>(p[x] >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(p[x] >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(p[x]);
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

std::optional<TPoint> ParsePair(const std::string& s) {
  int a = 0, b = 0;
  char end = 0;
  if (std::sscanf(s.c_str(), "%d,%d%c", &a, &b, &end) != 2) return std::nullopt;
  return TPoint{a, b};
}

TPoint Target(const HeadlessApp& app, const std::string& t) {
  if (auto p = ParsePair(t)) return *p;
  const auto slash = t.find('/');
  const TControl* c = app.form->FindControl(t.substr(0, slash));
  if (!c) Fail("no control named \"" + t.substr(0, slash) + "\"");
  if (slash == std::string::npos) return HeadlessApp::CentreOf(c);
  const auto* group = dynamic_cast<const TRadioGroup*>(c);
  const TRect r = group ? group->ItemRect(std::atoi(t.c_str() + slash + 1)) : TRect{};
  if (r.IsEmpty()) Fail("no item \"" + t + "\"");
  return {c->Left + (r.left + r.right) / 2, c->Top + (r.top + r.bottom) / 2};
}

void Hold(HeadlessApp& app, TPoint p, int frame) {
  bool released = false;
  // During the wait of frame k the orbit angle stands at k steps from 0.
  app.backend.OnPoll = [&] {
    if (!released && running && scene.orbitAngle >= (frame - 0.5) * kOrbitStep) {
      released = true;
      app.backend.Release(p.x, p.y);
    }
  };
  app.backend.Press(p.x, p.y);
  app.Process();
  app.backend.OnPoll = nullptr;
  if (!released) Fail("the animation ended before frame " + std::to_string(frame));
}

void Act(HeadlessApp& app, const std::string& action) {
  const auto colon = action.find(':');
  if (colon == std::string::npos) Fail("not an action: \"" + action + "\"");
  const std::string verb = action.substr(0, colon);
  std::string arg = action.substr(colon + 1);
  if (verb == "resize") {
    const auto size = ParsePair(arg);
    if (!size || size->x <= 0 || size->y <= 0) Fail("bad size in \"" + action + "\"");
    app.backend.Resize(size->x, size->y);
    app.Process();
    return;
  }
  int frame = -1;
  if (verb == "hold") {
    const auto last = arg.rfind(':');
    if (last == std::string::npos) Fail("hold needs a frame: \"" + action + "\"");
    frame = std::atoi(arg.c_str() + last + 1);
    arg.resize(last);
  }
  const TPoint p = Target(app, arg);
  if (verb == "move") {
    app.backend.PointerMove(p.x, p.y);
  } else if (verb == "down") {
    app.backend.Press(p.x, p.y);
  } else if (verb == "up") {
    app.backend.Release(p.x, p.y);
  } else if (verb == "click") {
    app.backend.Press(p.x, p.y);
    app.backend.Release(p.x, p.y);
  } else if (verb == "hold") {
    Hold(app, p, frame);
  } else {
    Fail("unknown action \"" + verb + "\"");
  }
  app.Process();
}

int LabelTable(const std::string& name, const std::string& out,
               const std::vector<std::string>& texts) {
  HeadlessApp app;
  TControl* c = app.form->FindControl(name);
  auto* label = dynamic_cast<TLabel*>(c);
  auto* staticText = dynamic_cast<TStaticText*>(c);
  if (!label && !staticText) Fail("\"" + name + "\" is not a label");
  const int rows = c->Height;
  std::vector<Pixel> table(static_cast<std::size_t>(c->Width) * rows * texts.size());
  Pixel* to = table.data();
  for (const std::string& text : texts) {
    if (label) label->SetCaption(text);
    if (staticText) staticText->SetCaption(text);
    app.Process();
    const PixelView screen = app.backend.ScreenPixels();
    for (int y = 0; y < rows; ++y, to += c->Width) {
      const Pixel* from = screen.Row(c->Top + y) + c->Left;
      std::copy(from, from + c->Width, to);
    }
  }
  const int height = rows * static_cast<int>(texts.size());
  if (!WritePpm(out, {table.data(), c->Width, height, c->Width})) Fail("cannot write " + out);
  return 0;
}

int Orbit(const std::string& dir, int every) {
  HeadlessApp app;
  CalibrateTimer();
  int written = 0;
  const auto write = [&](PixelView screen) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.ppm", written++);
    if (!WritePpm(dir + name, screen)) Fail("cannot write " + dir + name);
  };
  // The label captions set after frame k - 1 are painted in the round of
  // messages that follows this poll, so the counter here lags the circle by
  // a frame.
  int next = 0;
  app.backend.OnPoll = [&] {
    if (!running) return;
    const long frame = std::lround(scene.orbitAngle / kOrbitStep);
    if (frame < next) return;
    write(app.backend.ScreenPixels());
    next = static_cast<int>(frame / every + 1) * every;
  };
  const TPoint go = Target(app, "GObutton");
  app.backend.PointerMove(go.x, go.y);
  app.backend.Press(go.x, go.y);
  app.Process();
  app.backend.OnPoll = nullptr;
  if (written < 2) Fail("the animation did not run");
  app.backend.Release(go.x, go.y);
  app.Process();
  write(app.backend.ScreenPixels());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* const usage =
      "usage: orvandel_snapshot OUT.ppm [ACTION...]\n"
      "       orvandel_snapshot --label-table NAME OUT.ppm TEXT...\n"
      "       orvandel_snapshot --where TARGET\n"
      "       orvandel_snapshot --orbit DIR EVERY\n";
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  // An option of no mode of ours is not a picture's name.
  const bool unknownOption = !args.empty() && args[0].rfind('-', 0) == 0 && args[0] != "--label-table" &&
                             args[0] != "--where" && args[0] != "--orbit";
  if (args.empty() || unknownOption) {
    if (unknownOption) std::fprintf(stderr, "orvandel_snapshot: no option %s\n", args[0].c_str());
    std::fputs(usage, stderr);
    return 2;
  }
  if (args[0] == "--label-table") {
    if (args.size() < 4) Fail("--label-table needs a name, an output and at least one text");
    return LabelTable(args[1], args[2], {args.begin() + 3, args.end()});
  }
  if (args[0] == "--where") {
    if (args.size() != 2) Fail("--where needs one target");
    HeadlessApp app;
    const TPoint p = Target(app, args[1]);
    std::printf("%d %d\n", p.x, p.y);
    return 0;
  }
  if (args[0] == "--orbit") {
    if (args.size() != 3 || std::atoi(args[2].c_str()) < 1)
      Fail("--orbit needs a folder and a frame interval of at least 1");
    return Orbit(args[1], std::atoi(args[2].c_str()));
  }
  HeadlessApp app;
  // Every reading moves on by half a frame and a microsecond: a frame's
  // drawing reads twice, so each wait ends after a single round of messages.
  FakeFrameClock clock(0);
  clock.perRead = FakeFrameClock::Microseconds(5001);
  for (std::size_t i = 1; i < args.size(); ++i) Act(app, args[i]);
  if (!WritePpm(args[0], app.backend.ScreenPixels())) Fail("cannot write " + args[0]);
  return 0;
}
