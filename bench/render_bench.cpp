// What a frame costs to draw, set against two yardsticks.
//
// First, frame after frame as the loop draws them (the paced table): for
// every table row (outside and inside, four ratios), from a reset, RenderFrame
// once every 10 ms for --paced-frames frames (default 1257, a whole orbit),
// the orbit moved on by 0.005 between them as the loop does, so each frame
// redraws and copies only what moved; and 5 ms after each, the floor: one
// memset of 611 x 611 x 4 bytes and one memcpy of them into a buffer last
// touched 10 ms before, as the frame's copy goes into the window's pixels
// last touched a frame before. It prints per row the medians and p99s of
// both and RenderFrame / floor; goal at most 0.25, and at most 1.0 for
// inside "1 : 1", where the rolling circle covers the whole fixed one.
// --paced-frames=0 leaves the table out; --paced-only leaves out the rest.
//
// Then the whole frame, the first after a reset or a repaint, with Google
// Benchmark; for every table row at five orbit angles:
//   draw       RenderFrame's drawing into frameBitmap: the white fill and the
//              shapes, without the final copy;
//   draw+copy  the whole RenderFrame, the copy into the window's surface
//              included;
//   cairo      the same frame drawn with Cairo on an image surface, without
//              anti-aliasing;
// and once:
//   floor      filling 611 x 611 x 4 bytes (memset) and copying them once
//              (memcpy), the least any frame drawn off-screen and then
//              copied can cost.
// After the runs it prints, per row and overall, draw+copy / floor and
// draw / cairo.
//
// How the two RenderFrame figures are taken: both run the real RenderFrame in
// the whole window on the headless backend, whose surface is a plain buffer.
// The window stays hidden, so nothing is presented: putting pixels on a real
// screen is present_bench's business. For "draw+copy" the window exists and
// RenderFrame copies the frame into its surface as it always does. For "draw"
// the backend's window is taken away first: RenderFrame still draws the whole
// frame into frameBitmap, and its final copy finds an empty surface and clips
// to nothing, which costs a few rectangle intersections. Before timing, the
// program checks that both ways leave the same frame in frameBitmap and that
// "draw+copy" leaves it in the surface too.
//
// Times are CPU times per frame (the machine is shared; CPU time leaves out
// the moments another process held the core), medians over repetitions.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/paced_frames.h"
#include "scene/rounding.h"
#include "tests/support/headless_app.h"

namespace {

constexpr double kAngles[] = {0.0, 1.0, 2.5, 4.0, 6.2};
constexpr const char* kRatioNames[] = {"1:1", "1:2", "1:3", "1:4"};
constexpr int kFrameSize = 611;

HeadlessApp* app = nullptr;

struct Row {
  int mode;  // 1 outside, 0 inside
  int ratio;
};

std::string RowName(const Row& r) {
  return std::string(r.mode == 1 ? "outside " : "inside  ") + kRatioNames[r.ratio];
}

void SetScene(const Row& r, double angle) {
  const SceneParams& p = r.mode == 1 ? outsideTable[r.ratio] : insideTable[r.ratio];
  scene.rollMode = static_cast<std::uint8_t>(r.mode);
  scene.fixedRadius = p.fixedRadius;
  scene.rollRadius = p.rollRadius;
  scene.spinFactor = p.spinFactor;
  scene.orbitAngle = angle;
}

// The backend's window comes and goes under the form, which never notices:
// without it the surface is empty and every copy into it clips to nothing.
void RemoveSurface() { app->backend.DestroyWindow(); }
void RestoreSurface() {
  app->backend.CreateHiddenWindow(app->backend.Title(), app->form->ClientWidth(),
                                  app->form->ClientHeight());
}

void BM_Draw(benchmark::State& state, Row row, double angle) {
  SetScene(row, angle);
  RemoveSurface();
  for (auto _ : state) {
    InvalidateFrame();
    RenderFrame();
    benchmark::ClobberMemory();
  }
  RestoreSurface();
}

void BM_DrawCopy(benchmark::State& state, Row row, double angle) {
  SetScene(row, angle);
  for (auto _ : state) {
    InvalidateFrame();
    RenderFrame();
    benchmark::ClobberMemory();
  }
}

void BM_Floor(benchmark::State& state) {
  std::vector<Pixel> picture(kFrameSize * kFrameSize);
  std::vector<Pixel> surface(kFrameSize * kFrameSize);
  for (auto _ : state) {
    std::memset(picture.data(), 0xFF, picture.size() * sizeof(Pixel));
    std::memcpy(surface.data(), picture.data(), picture.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
}

// The frame with Cairo, from the same geometry with the same rounding.
// Pixel (x, y) covers [x, x + 1) x [y, y + 1) in Cairo's space, and without
// anti-aliasing Cairo lights the pixels whose centres the shape covers. Our
// ellipses are inscribed in [l, r) x [t, b), so a circle box centred on the
// pixel corner (cx, cy) with radius R is a circle round (cx, cy); a pen of
// width 2 lies inside it, so its stroke runs at R - 1. Odd-width lines run
// through pixel centres; width-2 lines through pixel corners, so the stroke
// covers the pixel and its neighbour below or to the right, as ours does.
// Lines of one pen go into one path and one stroke, the way a program
// written for Cairo would draw them, and the context lives as long as the
// surface, like frameBitmap's canvas.
struct CairoFrame {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  CairoFrame() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kFrameSize, kFrameSize);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  ~CairoFrame() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoFrame(const CairoFrame&) = delete;
  CairoFrame& operator=(const CairoFrame&) = delete;

  void Circle(double cx, double cy, double r, double width) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  void Dot(int x, int y) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 0.5, y + 0.5, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }

  void Draw() {
    using u16 = std::uint16_t;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    Circle(scene.centreX, scene.centreY, scene.fixedRadius - 1, 2);
    const double step = scene.rollRadius * kQuarterPi / scene.fixedRadius;
    const auto n = static_cast<std::uint8_t>(Round(kTwoPi / step));
    const double outer = scene.fixedRadius + 2;
    const double inner = scene.fixedRadius - 2;
    for (int g = 0; g < n; ++g) {
      const double h = g * step;
      cairo_move_to(cr, Round(scene.centreX - outer * std::cos(h)) + 1,
                    Round(scene.centreY + outer * std::sin(h)) + 1);
      cairo_line_to(cr, Round(scene.centreX - inner * std::cos(h)) + 1,
                    Round(scene.centreY + inner * std::sin(h)) + 1);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    const int dir = scene.rollMode == 1 ? 1 : -1;
    const int d = scene.rollMode == 1 ? scene.fixedRadius + scene.rollRadius
                                      : scene.fixedRadius - scene.rollRadius;
    const auto x = static_cast<u16>(Round(scene.centreX - std::cos(scene.orbitAngle) * d));
    const auto y = static_cast<u16>(Round(scene.centreY - std::sin(scene.orbitAngle) * d));
    const long double s = static_cast<long double>(scene.spinFactor) * scene.orbitAngle;
    const double rr = scene.rollRadius;
    for (int i = 0; i < 4; ++i) {
      const double phi = static_cast<double>(s + i * kQuarterPi);
      const auto c = static_cast<int>(Round(rr * std::cos(phi)));
      const auto e = static_cast<int>(Round(rr * std::sin(phi)));
      cairo_move_to(cr, x + dir * c + 0.5, y + e + 0.5);
      cairo_line_to(cr, x - dir * c + 0.5, y - e + 0.5);
    }
    cairo_set_source_rgb(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const double sd = static_cast<double>(s);
    cairo_move_to(cr, Round(x + dir * rr * std::cos(sd)) + 0.5, Round(y + rr * std::sin(sd)) + 0.5);
    cairo_line_to(cr, x + 0.5, y + 0.5);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    Circle(x, y, rr - 1, 2);
    Dot(x, y);
    Dot(scene.centreX, scene.centreY);
    cairo_surface_flush(surface);
  }

  // Pixels that differ from the picture, to show the two frames are alike.
  int Differences(PixelView picture) const {
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int n = 0;
    for (int y = 0; y < kFrameSize; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < kFrameSize; ++x)
        n += (row[x] & 0xFFFFFF) != (picture.Row(y)[x] & 0xFFFFFF);
    }
    return n;
  }
};

CairoFrame* cairoFrame = nullptr;

void BM_Cairo(benchmark::State& state, Row row, double angle) {
  SetScene(row, angle);
  for (auto _ : state) {
    cairoFrame->Draw();
    benchmark::ClobberMemory();
  }
}

// Benchmarks are named "kind/mode/ratio/angle"; the summary finds them by it.
enum class Kind { Draw, DrawCopy, Cairo };

std::string CaseName(Kind kind, const Row& r, double angle) {
  static const char* kKindNames[] = {"draw", "draw+copy", "cairo"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s/%s/%s/%.1f", kKindNames[static_cast<int>(kind)],
                r.mode == 1 ? "outside" : "inside", kRatioNames[r.ratio], angle);
  return buf;
}

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) times_[name].push_back(run.GetAdjustedCPUTime());
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[name] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Median CPU time in microseconds over the repetitions, or a negative
  // value when it did not run.
  double Time(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

void PrintSummary(const SummaryReporter& rep, const std::vector<Row>& rows) {
  const double floor = rep.Time("floor");
  if (floor <= 0) {
    std::printf("\nfloor did not run; no ratios.\n");
    return;
  }
  std::printf("\nPer row, over the angles (CPU time per frame, microseconds):\n");
  std::printf("%-12s %9s %9s %9s %12s %12s %12s %12s\n", "row", "draw", "draw+copy", "cairo",
              "(b/c) mean", "(b/c) worst", "(a/d) mean", "(a/d) worst");
  double sumBC = 0, sumAD = 0, worstBC = 0, worstAD = 0;
  int nBC = 0, nAD = 0;
  for (const Row& r : rows) {
    double a = 0, b = 0, d = 0, rowBC = 0, rowAD = 0, rowWorstBC = 0, rowWorstAD = 0;
    int na = 0, nb = 0, nd = 0, nad = 0;
    for (double angle : kAngles) {
      const double ta = rep.Time(CaseName(Kind::Draw, r, angle));
      const double tb = rep.Time(CaseName(Kind::DrawCopy, r, angle));
      const double td = rep.Time(CaseName(Kind::Cairo, r, angle));
      if (ta > 0) a += ta, ++na;
      if (td > 0) d += td, ++nd;
      if (tb > 0) {
        b += tb, ++nb;
        rowBC += tb / floor;
        rowWorstBC = std::max(rowWorstBC, tb / floor);
      }
      if (ta > 0 && td > 0) {
        rowAD += ta / td, ++nad;
        rowWorstAD = std::max(rowWorstAD, ta / td);
      }
    }
    auto mean = [](double sum, int n) { return n > 0 ? sum / n : NAN; };
    std::printf("%-12s %9.1f %9.1f %9.1f %12.3f %12.3f %12.3f %12.3f\n", RowName(r).c_str(),
                mean(a, na), mean(b, nb), mean(d, nd), mean(rowBC, nb), nb ? rowWorstBC : NAN,
                mean(rowAD, nad), nad ? rowWorstAD : NAN);
    sumBC += rowBC, nBC += nb, sumAD += rowAD, nAD += nad;
    worstBC = std::max(worstBC, rowWorstBC);
    worstAD = std::max(worstAD, rowWorstAD);
  }
  std::printf("\nfloor (c): %.1f us\n", floor);
  if (nBC > 0)
    std::printf("draw+copy / floor  (b/c): mean %.3f, worst %.3f over %d cases; goal <= 1.3: %s\n",
                sumBC / nBC, worstBC, nBC, worstBC <= 1.3 ? "met" : "MISSED");
  if (nAD > 0)
    std::printf("draw / cairo       (a/d): mean %.3f, worst %.3f over %d cases; goal <= 0.4: %s\n",
                sumAD / nAD, worstAD, nAD, worstAD <= 0.4 ? "met" : "MISSED");
}

// Both ways of timing RenderFrame must leave the same frame, and draw+copy
// must leave it in the window's surface; Cairo's frame should be close.
bool CheckMethods(const std::vector<Row>& rows) {
  std::vector<Pixel> drawn(kFrameSize * kFrameSize);
  int worstCairo = 0;
  for (const Row& r : rows) {
    for (double angle : kAngles) {
      SetScene(r, angle);
      RemoveSurface();
      InvalidateFrame();
      RenderFrame();
      RestoreSurface();
      const PixelView pic = frameBitmap->View();
      for (int y = 0; y < kFrameSize; ++y)
        std::copy(pic.Row(y), pic.Row(y) + kFrameSize, &drawn[y * kFrameSize]);
      InvalidateFrame();
      RenderFrame();
      const PixelView surface = app->backend.Surface();
      const TPoint at{app->form->PaintBox1->Left, app->form->PaintBox1->Top};
      for (int y = 0; y < kFrameSize; ++y) {
        if (!std::equal(pic.Row(y), pic.Row(y) + kFrameSize, &drawn[y * kFrameSize]) ||
            !std::equal(pic.Row(y), pic.Row(y) + kFrameSize, surface.Row(y + at.y) + at.x)) {
          std::fprintf(stderr, "render_bench: %s: the timed ways of drawing disagree at row %d\n",
                       CaseName(Kind::Draw, r, angle).c_str(), y);
          return false;
        }
      }
      cairoFrame->Draw();
      worstCairo = std::max(worstCairo, cairoFrame->Differences(pic));
    }
  }
  std::printf(
      "Checked: draw and draw+copy leave the same frame; Cairo's frame differs from it in at most "
      "%d of %d pixels.\n\n",
      worstCairo, kFrameSize * kFrameSize);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Other programs share the machine, and their load comes and goes: by
  // default every benchmark runs five times, in random order, and the
  // summary takes the medians. Flags given on the command line come later
  // and win.
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=5",
                            "--benchmark_enable_random_interleaving=true",
                            "--benchmark_min_time=0.05", "--benchmark_report_aggregates_only=true"};
  for (std::string& d : defaults) args.push_back(d.data());
  int pacedFrames = 1257;
  bool pacedOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--paced-frames=", 15) == 0) {
      pacedFrames = std::max(0, std::atoi(argv[i] + 15));
    } else if (std::strcmp(argv[i], "--paced-only") == 0) {
      pacedOnly = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

  HeadlessApp headless(/*show=*/false);
  app = &headless;
  if (frameBitmap->Width() != kFrameSize || frameBitmap->Height() != kFrameSize) {
    std::fprintf(stderr, "render_bench: the frame is %dx%d, not %dx%d\n", frameBitmap->Width(),
                 frameBitmap->Height(), kFrameSize, kFrameSize);
    return 1;
  }
  CairoFrame cairo;
  cairoFrame = &cairo;

  std::vector<Row> rows;
  for (int mode : {1, 0})
    for (int ratio = 0; ratio < 4; ++ratio) rows.push_back({mode, ratio});
  if (!CheckMethods(rows)) return 1;
  if (pacedFrames > 0) PrintPacedTable(pacedFrames);
  if (pacedOnly) return 0;

  benchmark::RegisterBenchmark("floor", BM_Floor)->Unit(benchmark::kMicrosecond);
  for (const Row& r : rows) {
    for (double angle : kAngles) {
      const std::string a = CaseName(Kind::Draw, r, angle);
      const std::string b = CaseName(Kind::DrawCopy, r, angle);
      const std::string d = CaseName(Kind::Cairo, r, angle);
      benchmark::RegisterBenchmark(a.c_str(), BM_Draw, r, angle)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(b.c_str(), BM_DrawCopy, r, angle)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(d.c_str(), BM_Cairo, r, angle)->Unit(benchmark::kMicrosecond);
    }
  }

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter, rows);
  return 0;
}
