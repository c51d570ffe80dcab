/*
 * Draws and paces frames while the press handler waits for it to return, so input is handled by
 * the message pumping in each frame's wait. Handlers run there may clear the shared running flag
 * or start a nested loop that moves the same scene. Each frame is drawn before the angles advance.
 */
#include "animation/animation_loop.h"

#include "scene/frame_renderer.h"
#include "scene/rounding.h"
#include "scene/scene_state.h"
#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/toolkit/ui/application.h"
#include "window/toolkit/ui/text_format.h"

bool running = false;
std::uint64_t (*readFrameCounter)() = ReadCycleCounter;

namespace {

constexpr std::int32_t kFramePeriodMicroseconds = 10000;
constexpr double kOrbitStep = 0.005;

std::int32_t MicrosecondsSince(std::uint64_t t0) {
  return static_cast<std::int32_t>(
      CyclesToMicroseconds(static_cast<std::int64_t>(readFrameCounter() - t0)));
}

}  // namespace

void RunAnimation() {
  do {
    const std::uint64_t t0 = readFrameCounter();
    RenderFrame();
    const std::uint64_t t1 = readFrameCounter();
    const auto u =
        static_cast<std::int32_t>(CyclesToMicroseconds(static_cast<std::int64_t>(t1 - t0)));
    // Shows drawing time as a percentage of the 10,000 us frame: 250 us gives 2.5.
    Form1->proctimelabel->SetCaption(FormatFloat("0.#", u * 0.01));
    // Spin, handling messages at least once, until the frame's time is up.
    // A closed window ends the loop at once: there is nothing left to draw on.
    do {
      Application->ProcessMessages();
      if (Application->Terminated()) {
        running = false;
        return;
      }
    } while (MicrosecondsSince(t0) <= kFramePeriodMicroseconds);
    // An orbit ends just past a full turn, so the next press wraps here: 6.285 becomes about
    // 0.0018.
    if (scene.orbitAngle >= kTwoPi)
      scene.orbitAngle = static_cast<double>(scene.orbitAngle - kTwoPi);
    scene.orbitAngle += kOrbitStep;
    AdvanceRotation(kOrbitStep);
    // Keeps a release seen during the wait; the comparison alone would set running again.
    running = running && scene.orbitAngle <= kTwoPi;
  } while (running);
}

void AdvanceRotation(double step) {
  scene.spinAngle = scene.spinFactor * step + scene.spinAngle;
  // One call takes off at most one turn, so a step must spin the circle by less than that.
  if (scene.spinAngle < kTwoPi) return;
  scene.spinAngle = static_cast<double>(scene.spinAngle - kTwoPi);
  if (scene.rotationCount < 100) ++scene.rotationCount;
  Form1->rotationlabel->SetCaption(IntToStr(scene.rotationCount));
}
