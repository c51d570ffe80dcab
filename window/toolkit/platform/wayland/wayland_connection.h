#pragma once
// What the SDL backend needs from Wayland beyond SDL itself.

struct SDL_Window;

// True when the window's connection to the compositor has failed; SDL then
// reports only a quit request.
bool WaylandConnectionLost(SDL_Window* window);
