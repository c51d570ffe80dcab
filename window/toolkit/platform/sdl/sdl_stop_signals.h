#pragma once
// SDL turns SIGINT and SIGTERM into a quit event, which closes the window,
// but installs its handlers only where a signal's action is the default
// one. The process starts with handlers of its own (process_start.h); while
// SDL's video starts, they make way for SDL's with both signals blocked, so
// that one sent meanwhile waits for the handler that stands afterwards:
// SDL's, or the process's own again where SDL installed none.

#include <signal.h>

class SdlStopSignalsHandover {
 public:
  // Blocks SIGINT and SIGTERM and puts their default actions back.
  SdlStopSignalsHandover();
  // Gives back a handler SDL did not replace; unblocks the two.
  ~SdlStopSignalsHandover();
  SdlStopSignalsHandover(const SdlStopSignalsHandover&) = delete;
  SdlStopSignalsHandover& operator=(const SdlStopSignalsHandover&) = delete;

 private:
  sigset_t blocked_{};
  sigset_t before_{};
  struct sigaction int_{};
  struct sigaction term_{};
};
