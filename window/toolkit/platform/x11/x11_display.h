#pragma once
// What the x11 video driver needs from X11 beyond SDL itself, read through
// SDL's own connection to the X server. Only for windows on SDL's x11 driver.

#include <string>

#include "window/toolkit/platform/sdl_video_driver.h"

struct SDL_Window;
struct SDL_SysWMmsg;

// The screen's Xft.dpi resource as text; empty when it is not set.
std::string X11XftDpi(SDL_Window* window);
// The depth of the window's screen, in bits.
int X11ScreenDepth(SDL_Window* window);
// The descriptor of SDL's connection to the X server; -1 when unknown.
int X11ConnectionDescriptor(SDL_Window* window);
// Sends what Xlib holds back of SDL's requests, and says whether events are
// already in Xlib's queue, read off the connection but not yet taken by SDL.
bool X11FlushAndFindQueuedEvents(SDL_Window* window);

// From now on an X protocol error or a lost connection ends the program with
// one line (ExitForDisplayFailure) in place of Xlib's report and exit; an
// error on the window means another client destroyed it.
void WatchX11Window(SDL_Window* window);
// The window is about to be destroyed by us.
void ForgetX11Window();

// The window's background: `colour`, which the server shows in every part
// exposed from now on, with the window cleared to it outside `picture`; or
// none (SDL's), where the server leaves exposed parts for us to draw.
void SetX11WindowBackground(SDL_Window* window, TColor colour, const TRect& picture);
void ClearX11WindowBackground(SDL_Window* window);

// What an X event SDL passed on means for the watched window.
SdlWindowNotice ReadX11Event(const SDL_SysWMmsg* msg);
