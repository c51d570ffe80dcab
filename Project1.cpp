// Orvandel: a circle rolling round a fixed circle, and the turns it makes.
#include <cstdio>

#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/program_icon.h"
#include "window/toolkit/application.h"
#include "window/toolkit/sdl_backend.h"

// The version, findable in the binary (strings orvandel | grep '@(#)').
[[gnu::used]] static const char kVersion[] = "@(#)orvandel " ORVANDEL_VERSION;

int main() {
  // The cycle counter is measured before any window exists.
  CalibrateTimer();

  SdlBackend::SetApplicationId(ORVANDEL_APP_ID);
  SdlBackend backend;
  if (!backend.Open()) {
    std::fprintf(stderr, "orvandel: cannot open a window: %s\n", backend.Error().c_str());
    return 1;
  }
  TApplication application(backend);
  Application = &application;
  application.Initialize();
  application.CreateForm(Form1);
  backend.SetWindowIcon(ProgramIcon());
  application.Run();
  return 0;
}
