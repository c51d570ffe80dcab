/*
 * Times the renderer on a steady 10 ms schedule for each mode and ratio, and compares it with a
 * floor: a plain white fill and copy of buffers as large as the frame bitmap. Every row starts
 * from a reset scene, then runs one pass of ordinary frames and one of frames invalidated first.
 * Form1 and frameBitmap must exist before the table is printed, and the shared scene is left as
 * the last row ended.
 */
#include "bench/paced_frames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scene/frame_renderer.h"
#include "scene/rounding.h"
#include "scene/scene_state.h"
#include "window/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPeriod = std::chrono::microseconds(10000);
constexpr double kOrbitStep = 0.005;
constexpr const char* kRatioNames[] = {"1:1", "1:2", "1:3", "1:4"};

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

// Spins instead of sleeping, so a late wake-up by the scheduler does not shift the start of a
// frame.
void SpinUntil(Clock::time_point t) {
  while (Clock::now() < t) {
  }
}

// Takes the vector by value because it sorts it; the caller's samples keep their order.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rounds to the nearest rank: for 1000 samples and p = 0.99, 989.01 + 0.5 is cut to index 989.
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// The row's first frame, from a reset, as the ratio group's command draws it.
void ChooseRow(int mode, int ratio) {
  scene.rollMode = static_cast<std::uint8_t>(mode);
  Form1->ratiogroup->SetItemIndex(ratio);
  SelectSceneParams();
  ResetScene();
  RenderFrame();
}

// The end of a frame of the loop: the orbit moves on.
void StepOrbit() {
  if (scene.orbitAngle >= kTwoPi) scene.orbitAngle = static_cast<double>(scene.orbitAngle - kTwoPi);
  scene.orbitAngle += kOrbitStep;
}

}  // namespace

bool PrintPacedTable(int frames) {
  const std::size_t pixels = static_cast<std::size_t>(frameBitmap->Width()) * frameBitmap->Height();
  std::vector<Pixel> picture(pixels), surface(pixels);
  std::printf(
      "Frame after frame, one every 10 ms, the floor 5 ms after each (%d frames a row after the "
      "first, which a reset draws whole; microseconds); last, the median of as many frames each "
      "drawn whole:\n",
      frames);
  std::printf("%-12s %9s %9s %9s %9s %8s %8s %6s %-6s %9s\n", "row", "median", "p99", "floor",
              "floor p99", "ratio", "p99 rat.", "goal", "", "whole");
  bool met = true;
  for (int mode : {1, 0}) {
    for (int ratio = 0; ratio < 4; ++ratio) {
      ChooseRow(mode, ratio);
      // Each frame as it comes, then each drawn whole as after a repaint:
      // what every frame cost before frames drew only what moved.
      std::vector<double> render, floor, whole;
      for (std::vector<double>* times : {&render, &whole}) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) {
          // Advances from the schedule, not from the current time, so one late frame does not push
          // back those after it.
          t0 += kPeriod;
          SpinUntil(t0);
          StepOrbit();
          // Done before the clock is read, so the cost of invalidating is not counted as drawing.
          if (times == &whole) InvalidateFrame();
          const auto a = Clock::now();
          RenderFrame();
          const auto b = Clock::now();
          times->push_back(Us(a, b));
          // The floor is sampled in the first pass alone, once per ordinary frame.
          if (times == &whole) continue;
          SpinUntil(t0 + kPeriod / 2);
          const auto c = Clock::now();
          std::memset(picture.data(), 0xFF, pixels * sizeof(Pixel));
          std::memcpy(surface.data(), picture.data(), pixels * sizeof(Pixel));
          // The copy is never read, so without these two calls the compiler could drop the work
          // being timed.
          benchmark::DoNotOptimize(surface.data());
          benchmark::ClobberMemory();
          const auto d = Clock::now();
          floor.push_back(Us(c, d));
        }
      }
      const double m = Percentile(render, 0.5), p = Percentile(render, 0.99);
      const double fm = Percentile(floor, 0.5), fp = Percentile(floor, 0.99);
      const double goal = mode == 0 && ratio == 0 ? 1.0 : 0.25;
      // Median and p99 must both pass: 50 us over a 200 us floor is 0.25, just met. With no frames
      // both are 0, and 0 / 0 compares false, so the row counts as missed.
      const bool rowMet = m / fm <= goal && p / fp <= goal;
      met = met && rowMet;
      std::printf("%-7s %-4s %9.1f %9.1f %9.1f %9.1f %8.3f %8.3f %6.2f %-6s %9.1f\n",
                  mode == 1 ? "outside" : "inside", kRatioNames[ratio], m, p, fm, fp, m / fm,
                  p / fp, goal, rowMet ? "met" : "MISSED", Percentile(whole, 0.5));
    }
  }
  std::printf("\n");
  return met;
}
