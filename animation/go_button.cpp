// GO starts the animation when pressed and stops it when released.
#include "animation/animation_loop.h"
#include "window/Unit1.h"
#include "window/bevel.h"

int animationDepth = 0;

void TForm1::GObuttonMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  DrawLook(GObutton, sunken);
  running = true;
  // A press during a loop's wait starts a loop inside it; past the bound the
  // innermost loop simply goes on, so no burst of presses can use up the stack.
  if (animationDepth >= kMaxAnimationDepth) return;
  ++animationDepth;
  RunAnimation();
  --animationDepth;
}

void TForm1::GObuttonMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  DrawLook(GObutton, raised);
  running = false;
}
