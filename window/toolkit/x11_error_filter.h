#pragma once
// Xlib's handling of protocol errors, for the SDL backend on X11.

// Lets through the one error that SDL's own event wait provokes when the
// window closes (see the .cpp); every other error still ends the program
// as Xlib's default handler does. Call after SDL's video has started.
void FilterX11Errors();
