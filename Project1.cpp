// Orvandel: a circle rolling round a fixed circle, and the turns it makes.
#include "timer/timer_unit.h"
#include "window/Unit1.h"
#include "window/program_icon.h"
#include "window/toolkit/ui/application.h"
#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/process_start.h"

// The version, findable in the binary (strings orvandel | grep '@(#)').
[[gnu::used]] static const char kVersion[] = "@(#)orvandel " ORVANDEL_VERSION;

int main() {
  NameProgramForFailures("orvandel", "Orvandel");
  PrepareProcess();
  // The cycle counter is measured before any window exists.
  CalibrateTimer();

  std::string error;
  const std::unique_ptr<Backend> backend =
      OpenPlatformBackend({.applicationId = ORVANDEL_APP_ID, .windowClass = "OrvandelWindow"}, error);
  if (!backend) ExitForDisplayFailure("cannot open a window: " + error);
  TApplication application(*backend);
  Application = &application;
  application.Initialize();
  application.CreateForm(Form1);
  backend->SetWindowIcon(ProgramIcon());
  application.Run();
  return 0;
}
