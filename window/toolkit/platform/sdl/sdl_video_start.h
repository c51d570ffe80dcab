#pragma once
// Starting SDL's video: which of its drivers to try, and why none started,
// said in the terms the user set them in (SDL_VIDEODRIVER, DISPLAY,
// WAYLAND_DISPLAY, XDG_RUNTIME_DIR, ulimit -n).

#include <string>

// Before SDL's video starts: the compositor that answers cannot show a
// window, for the reason given, so SDL's wayland driver is not to be tried.
void RefuseSdlWayland(const std::string& why);

// Before SDL's video starts: the drivers for SDL to try, as SDL_VIDEODRIVER
// lists them, or empty for SDL's own order. Wayland is left out where no
// compositor can be found for want of a runtime directory (libwayland
// would say so in a line of its own), or where it was refused above (with
// a warning when another driver is left to try). False, with the reason in
// why, when nothing is left to try.
bool ChooseSdlVideoDrivers(std::string& drivers, std::string& why);

// Whether SDL's video, started as ChooseSdlVideoDrivers has it, would run
// on its wayland driver: SDL_VIDEODRIVER names wayland first, or names
// nothing while no X server can be named (DISPLAY unset or empty) and a
// compositor can be found.
bool SdlWouldStartOnWayland();

// What the libraries wrote to stderr while SDL's video started, for the
// reasons below: Xlib writes there the reason an X server gives for
// refusing a connection, which becomes part of the cause.
void NoteWhatLibrariesSaid(const std::string& text);

// After SDL's video failed to start on `drivers` (from the above) with
// sdlError: the cause.
std::string WhySdlVideoDidNotStart(const std::string& drivers, const std::string& sdlError);

// SDL started on a driver that draws into memory, where a window would
// run unseen: why there was no real one.
std::string WhyOnlyAnUnseenDriver();
