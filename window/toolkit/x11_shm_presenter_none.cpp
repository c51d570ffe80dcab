// X11ShmPresenter for builds without X11 development files: there is never
// one, so the SDL backend always shows its own window surface.

#include "window/toolkit/x11_shm_presenter.h"

struct X11ShmPresenter::Impl {};

std::unique_ptr<X11ShmPresenter> X11ShmPresenter::ForSdlWindow(SDL_Window*, std::string* why) {
  if (why) *why = "built without X11";
  return nullptr;
}

X11ShmPresenter::X11ShmPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11ShmPresenter::~X11ShmPresenter() = default;

bool X11ShmPresenter::Present(const PixelView&, const TRect&, int) { return false; }

bool X11ShmPresenter::Flush() { return false; }

void X11ShmPresenter::Finish() {}
