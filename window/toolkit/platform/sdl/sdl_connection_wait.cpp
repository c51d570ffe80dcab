// The idle wait on the window system's connections: poll, with SDL's quit
// signals let through only while it sleeps.

#include "window/toolkit/platform/sdl/sdl_connection_wait.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "window/toolkit/platform/sdl_video_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

bool SdlEventQueued() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Blocks the signals SDL notes for its next pump, until the returned mask
// is put back.
sigset_t BlockQuitSignals() {
  sigset_t quit, before;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &quit, &before);
  return before;
}

}  // namespace

bool WaitForSdlEvent(SdlVideoDriver& driver, SDL_Window* window, SdlPresenter* presenter,
                     int sdlConnection, int& presenterConnection, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // SDL's handlers only note SIGINT and SIGTERM, and its next pump queues
  // the quit. Held back from before the pump until poll sleeps, and let
  // through by ppoll as it sleeps, neither can come between the two and
  // leave the program asleep. (A process of one thread: with more, the
  // kernel could hand the signal to another while this one holds it back.)
  const sigset_t outside = BlockQuitSignals();
  bool queued = false;
  for (;;) {
    SDL_PumpEvents();
    if (SdlEventQueued()) {
      queued = true;
      break;
    }
    // Events read off the connection by an earlier call, and left in the
    // client library's queue, show nothing on the descriptor.
    if (driver.EventsAlreadyRead(window)) continue;
    // What the pump left for the presenter to send goes before the sleep;
    // a failure is found by the next present.
    std::string unused;
    if (presenter) presenter->Flush(unused);
    timespec sleep{};
    timespec* limit = nullptr;
    if (timeoutMs >= 0) {
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) break;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      sleep.tv_sec = static_cast<time_t>(ns / 1000000000);
      sleep.tv_nsec = static_cast<long>(ns % 1000000000);
      limit = &sleep;
    }
    pollfd fds[2] = {{sdlConnection, POLLIN, 0}, {presenterConnection, 0, 0}};
    const nfds_t count = presenterConnection >= 0 ? 2 : 1;
    // Interrupted by a signal, it returns -1, and the pump that follows
    // queues the quit.
    if (ppoll(fds, count, limit, &outside) > 0 && count == 2 && fds[1].revents != 0)
      presenterConnection = -1;
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  return queued;
}
