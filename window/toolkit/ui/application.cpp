/*
 * Runs the message loop around the main form: it drains events into the form, replays lost button
 * releases, repaints, then blocks until more arrive. A closed form ends the loop. The backend can
 * re-enter ProcessMessages through the handler the constructor installs.
 */
#include "window/toolkit/ui/application.h"

#include "window/toolkit/ui/text_format.h"
#include "window/toolkit/platform/user_locale.h"

TApplication* Application = nullptr;

TApplication::TApplication(Backend& backend) : backend_(backend) {
  backend_.SetSystemLoopHandler([this] { ProcessMessages(); });
}

void TApplication::Initialize() { DecimalSeparator = UserDecimalSeparator(); }

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  while (!terminated_) {
    ProcessMessages();
    if (terminated_ || !backend_.WaitEvent()) break;
  }
}

void TApplication::ProcessMessages() {
  if (!mainForm_) return;
  BackendEvent e;
  while (!terminated_ && backend_.PollEvent(e)) {
    mainForm_->Dispatch(e);
    if (mainForm_->Closed()) terminated_ = true;
  }
  if (!terminated_) ReleaseMissedButtons();
  if (!terminated_) mainForm_->PaintPending();
}

void TApplication::ReleaseMissedButtons() {
  if (!mainForm_) return;
  const unsigned believed = mainForm_->HeldButtons();
  unsigned held = 0;
  if (believed == 0 || !backend_.QueryHeldButtons(held)) return;
  // Keeps the buttons the form takes to be held but which are not: believed 0b011 with held 0b001
  // leaves 0b010 to release.
  mainForm_->ReleaseMissedButtons(believed & ~held);
  if (mainForm_->Closed()) terminated_ = true;
}
