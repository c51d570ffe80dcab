#pragma once
// The idle wait on a video driver that names its connection to the window
// system (sdl_video_driver.h): the program sleeps in poll on it, and SDL's
// event pump runs only when something has come. SDL's own blocking wait is
// not used there: while it blocks, SDL answers each event it queues by
// sending the window a wake-up message over a second connection of its own,
// and a close during such a wait can leave that message to reach the server
// after the window is gone (BadWindow).

struct SDL_Window;
class SdlPresenter;
class SdlVideoDriver;

// Pumps SDL's events until one is queued (true), or until timeoutMs have
// passed (false; a negative timeout never passes). In between it sleeps on
// sdlConnection, and on presenterConnection (unless -1) for its failure
// only; a failed presenter connection is set to -1, not to wake the wait
// again, and is found by the presenter's next present. SIGINT and SIGTERM,
// which SDL turns into a quit event at its next pump, end the sleep however
// late before it they come. The presenter, if any, is flushed before each
// sleep.
bool WaitForSdlEvent(SdlVideoDriver& driver, SDL_Window* window, SdlPresenter* presenter,
                     int sdlConnection, int& presenterConnection, int timeoutMs);
