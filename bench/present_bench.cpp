// What it costs to put one 611 x 611 frame on the screen through SDL's window
// surface (SDL_UpdateWindowSurfaceRects), with the framebuffer acceleration
// hint at "0", as the program sets it, and at SDL's default.
//
// The hint counts only when SDL's video starts, so each setting runs in a
// child process of its own. Needs a display; under Xvfb, for example:
//   Xvfb :7 -screen 0 1024x768x24 &  DISPLAY=:7 present_bench
// Options: --frames N (default 1000); --hint=0 or --hint=default runs that
// one setting in this process.

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 611;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void Pump(int milliseconds) {
  const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(5);
  }
}

// Draws a frame that differs from the last one, so every present carries new
// pixels: grey stripes that move on by one pixel a frame.
void DrawFrame(SDL_Surface* s, int frame) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = ((x + y + frame) & 32) ? 0xFFFFFF : 0x808080;
  }
  SDL_UnlockSurface(s);
}

int Measure(bool hintOff, int frames) {
  const char* setting = hintOff ? "hint \"0\" (ours)" : "default       ";
  if (hintOff) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_bench: %s: no video: %s\n", setting, SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present_bench", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kSize, kSize, SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "present_bench: %s: no window: %s\n", setting, SDL_GetError());
    SDL_Quit();
    return 1;
  }
  Pump(300);  // let the window be mapped and exposed
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    std::fprintf(stderr, "present_bench: %s: no window surface: %s\n", setting, SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // SDL shows a window surface either natively (on X11, a shared-memory
  // image) or through a renderer and a texture it attaches to the window.
  std::string path = "native window framebuffer";
  if (SDL_Renderer* r = SDL_GetRenderer(window)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0)
      path = std::string("texture on the \"") + info.name + "\" renderer";
  }

  const SDL_Rect rect{0, 0, kSize, kSize};
  for (int i = 0; i < 30; ++i) {
    DrawFrame(surface, i);
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  }
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    DrawFrame(surface, i);
    SDL_PumpEvents();
    const auto t0 = std::chrono::steady_clock::now();
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  double sum = 0;
  for (double v : us) sum += v;
  std::printf(
      "%s: %8.1f us mean, %8.1f median, %8.1f p99, %8.1f min per present of %dx%d (%d presents); "
      "%s, %s\n",
      setting, sum / frames, Percentile(us, 0.5), Percentile(us, 0.99), Percentile(us, 0.0), kSize,
      kSize, frames, path.c_str(), SDL_GetPixelFormatName(surface->format->format));
  std::fflush(stdout);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1000;
  int only = -1;  // -1 both, 1 hint "0", 0 default
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--hint=0") == 0) {
      only = 1;
    } else if (std::strcmp(argv[i], "--hint=default") == 0) {
      only = 0;
    } else {
      std::fprintf(stderr, "usage: present_bench [--frames N] [--hint=0|--hint=default]\n");
      return 2;
    }
  }
  if (only >= 0) return Measure(only == 1, frames);

  int status = 0;
  for (bool hintOff : {true, false}) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
      std::perror("present_bench: fork");
      return 1;
    }
    if (child == 0) _exit(Measure(hintOff, frames));
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
  }
  return status;
}
