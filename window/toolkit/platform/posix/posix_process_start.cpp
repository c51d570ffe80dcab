// The process's start on Linux (process_start.h): the standard descriptors
// and the stop signals.
#include "window/toolkit/platform/process_start.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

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

}  // namespace

void PrepareProcess() {
  OpenClosedStandardDescriptors();
  EndAtOnceOn(SIGINT);
  EndAtOnceOn(SIGTERM);
  signal(SIGPIPE, SIG_IGN);
}
