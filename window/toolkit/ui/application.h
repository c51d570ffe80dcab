#pragma once
// The application object: owns the forms and runs the message loop.

#include <memory>
#include <vector>

#include "window/toolkit/ui/form.h"

class TApplication {
 public:
  // Has the backend handle events taken inside the window system's own
  // loops through ProcessMessages.
  explicit TApplication(Backend& backend);
  ~TApplication() { backend_.SetSystemLoopHandler({}); }
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Reads the user's number format.
  void Initialize();

  // Creates a form of class F; the first one created is the main form.
  template <class F>
  void CreateForm(F*& ref) {
    auto form = std::make_unique<F>(backend_);
    ref = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
  }

  // Shows the main form and handles messages until it is closed.
  void Run();
  // Handles every pending message, then the repaints they left, and returns.
  // Handlers may call it.
  void ProcessMessages();

  // Compares the buttons the main form takes to be held with those really
  // held, and delivers the releases that never came. ProcessMessages does it
  // after the messages, whenever a button is taken to be held.
  void ReleaseMissedButtons();

  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }

 private:
  Backend& backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The program's one application object.
extern TApplication* Application;
