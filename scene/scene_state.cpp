/*
 * Changes the scene that the renderer reads; selecting a ratio leaves the angles alone, and
 * resetting leaves the sizes alone.
 */
#include "scene/scene_state.h"

#include "scene/frame_renderer.h"
#include "window/Unit1.h"

SceneState scene;

void SelectSceneParams() {
  // An index of -1 wraps to 255 here, so the single upper-bound check below rejects it too.
  const auto index = static_cast<std::uint8_t>(Form1->ratiogroup->ItemIndex());
  if (index >= std::size(outsideTable)) return;
  const SceneParams& p = scene.rollMode == 1 ? outsideTable[index] : insideTable[index];
  scene.fixedRadius = p.fixedRadius;
  scene.rollRadius = p.rollRadius;
  scene.spinFactor = p.spinFactor;
}

void ResetScene() {
  scene.orbitAngle = 0;
  scene.spinAngle = 0;
  scene.rotationCount = 0;
  Form1->rotationlabel->SetCaption("0");
  InvalidateFrame();
}
