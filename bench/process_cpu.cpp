/*
 * Samples the server's CPU time before and after a run of paced no-op requests and averages the
 * difference.
 */
#include "bench/process_cpu.h"

#include <X11/Xlib.h>
#include <time.h>

double MeasureServerBareWakes(int serverPid, int count) {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy || count <= 0) return -1;
  XSync(dpy, False);
  const double before = ProcessCpuSeconds(serverPid);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (int i = 0; i < count; ++i) {
    XNoOp(dpy);
    XFlush(dpy);
    next.tv_nsec += 10'000'000;
    if (next.tv_nsec >= 1'000'000'000) {
      next.tv_nsec -= 1'000'000'000;
      ++next.tv_sec;
    }
    // An absolute deadline keeps the loop's own time from stretching the period.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  // The round trip makes the server finish every no-op before the second reading.
  XSync(dpy, False);
  const double after = ProcessCpuSeconds(serverPid);
  XCloseDisplay(dpy);
  if (before < 0 || after < 0) return -1;
  return (after - before) * 1e6 / count;
}
