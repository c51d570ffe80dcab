// The process's start on Linux (process_start.h): the standard descriptors
// and the stop signals.
#include "window/toolkit/platform/process_start.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "window/toolkit/platform/display_failure.h"

namespace {

// Before the window there is nothing to save or close.
void EndAtOnce(int) { _exit(0); }

// stderr may be one of the closed descriptors; then the line goes nowhere.
[[noreturn]] void Fail(int error) {
  ExitForDisplayFailure(std::string("cannot open /dev/null for a closed standard descriptor: ") +
                        std::strerror(error));
}

// A closed 0, 1 or 2 is the lowest free number, which the next descriptor
// opened (an X or Wayland socket) would get.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) Fail(errno);
    if (null != fd) {
      if (dup2(null, fd) < 0) Fail(errno);
      close(null);
    }
  }
}

// A signal the process was started with ignored (nohup, a background job)
// stays ignored. One it was started with blocked, as a launcher that blocks
// signals in the thread that starts programs hands on, is let through: held
// back for good it would leave the desktop's close and Ctrl+C without
// effect.
void EndAtOnceOn(int signal) {
  struct sigaction before {};
  sigaction(signal, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  struct sigaction end {};
  end.sa_handler = EndAtOnce;
  sigemptyset(&end.sa_mask);
  sigaction(signal, &end, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, signal);
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
}

// The libraries that show the window need more stack than a very small
// limit gives: fontconfig's configuration parser alone passes 90 KiB. A soft
// limit (ulimit -S -s) below kStackWanted is raised as far as the hard
// limit lets it; the main thread's stack grows to the limit of the moment.
// Below kStackNeeded even then, the program says so and ends.
constexpr rlim_t kStackWanted = rlim_t{1} << 20;
constexpr rlim_t kStackNeeded = rlim_t{256} << 10;

void EnoughStack() {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= kStackWanted)
    return;
  rlimit raised = stack;
  raised.rlim_cur = stack.rlim_max == RLIM_INFINITY ? kStackWanted
                                                    : std::min(stack.rlim_max, kStackWanted);
  if (raised.rlim_cur > stack.rlim_cur && setrlimit(RLIMIT_STACK, &raised) == 0) stack = raised;
  if (stack.rlim_cur < kStackNeeded)
    ExitForDisplayFailure("a stack limit of " + std::to_string(stack.rlim_cur >> 10) +
                          " KiB (ulimit -s) is too small to show the window; it needs " +
                          std::to_string(kStackNeeded >> 10) + " KiB");
  // Threads take the stack size the limit had when the process started.
  pthread_attr_t threads;
  if (pthread_getattr_default_np(&threads) != 0) return;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&threads, &size) == 0 && size < stack.rlim_cur) {
    pthread_attr_setstacksize(&threads, stack.rlim_cur);
    pthread_setattr_default_np(&threads);
  }
  pthread_attr_destroy(&threads);
}

}  // namespace

void PrepareProcess() {
  OpenClosedStandardDescriptors();
  EnoughStack();
  EndAtOnceOn(SIGINT);
  EndAtOnceOn(SIGTERM);
  signal(SIGPIPE, SIG_IGN);
}
