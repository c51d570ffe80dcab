#pragma once
// What SDL's X11 driver does not offer about the pointer's buttons, for an
// SDL window on an X server.

struct SDL_Window;

// Puts a release of an SDL button (SDL_BUTTON_LEFT...) at the head of the
// window's queue of X events, as if the server had sent it, so that SDL
// takes it at its next pump and stops counting the button as held. False
// when the window is not on X11.
bool PutBackX11ButtonRelease(SDL_Window* window, int sdlButton);
