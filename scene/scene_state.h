#pragma once
// The scene: one fixed circle and one circle rolling round it, outside or
// inside, with the sizes taken from two tables by the selected ratio.

#include <cstdint>

struct SceneParams {
  std::uint16_t fixedRadius;
  std::uint16_t rollRadius;
  std::uint8_t spinFactor;  // turns of the rolling circle per orbit
};

// Indexed by the ratio item: "1 : 1", "1 : 2", "1 : 3", "1 : 4".
// Outside, fixedRadius + 2 * rollRadius is 300; inside, fixedRadius is 300.
inline constexpr SceneParams outsideTable[4] = {
    {100, 100, 2}, {150, 75, 3}, {180, 60, 4}, {200, 50, 5}};
inline constexpr SceneParams insideTable[4] = {
    {300, 300, 0}, {300, 150, 1}, {300, 100, 2}, {300, 75, 3}};

struct SceneState {
  std::uint8_t rollMode = 1;  // 1: rolling outside; anything else: inside
  std::uint16_t centreX = 0;
  std::uint16_t centreY = 0;
  std::uint16_t fixedRadius = 0;
  std::uint16_t rollRadius = 0;
  std::uint8_t spinFactor = 0;
  double orbitAngle = 0;    // radians; 0 puts the rolling circle left of the centre
  std::uint16_t rollX = 0;  // the rolling circle's centre as last drawn
  std::uint16_t rollY = 0;
  double spinAngle = 0;            // spin since the last completed turn, radians
  std::uint8_t rotationCount = 0;  // completed turns since the last reset, at most 100
};

// The program's one scene.
extern SceneState scene;

// Copies the sizes of the selected ratio, from the table of the current mode.
// An index outside the tables leaves the sizes as they are.
void SelectSceneParams();
// Puts the rolling circle back at its start and the count to "0"; no drawing,
// but the next frame is drawn whole.
void ResetScene();
