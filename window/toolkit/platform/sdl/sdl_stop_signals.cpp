/*
 * While it lives, SIGINT and SIGTERM are blocked and set to their default action, the only one SDL
 * replaces with its handlers; the end restores the earlier action where the default still stands.
 */
#include "window/toolkit/platform/sdl/sdl_stop_signals.h"

namespace {

// Where the process was started with the signal ignored, it stays ignored.
void MakeWay(int signal, struct sigaction& own) {
  sigaction(signal, nullptr, &own);
  if (own.sa_handler == SIG_IGN) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

void PutBackUnlessReplaced(int signal, const struct sigaction& own) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  if (now.sa_handler == SIG_DFL) sigaction(signal, &own, nullptr);
}

}  // namespace

SdlStopSignalsHandover::SdlStopSignalsHandover() {
  sigemptyset(&blocked_);
  sigaddset(&blocked_, SIGINT);
  sigaddset(&blocked_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked_, &before_);
  MakeWay(SIGINT, int_);
  MakeWay(SIGTERM, term_);
}

SdlStopSignalsHandover::~SdlStopSignalsHandover() {
  PutBackUnlessReplaced(SIGINT, int_);
  PutBackUnlessReplaced(SIGTERM, term_);
  // Unblocking comes last, so a signal held back since the constructor meets the final handler and
  // not the temporary default, which would end the process.
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}
