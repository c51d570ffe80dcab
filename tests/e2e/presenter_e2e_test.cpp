// X11ShmPresenter on a real X server: what it puts is on the screen, scaled
// by whole numbers, only inside the rectangle it was given, and it keeps
// putting when its shared memory is full and must wait for the server.

// gtest first: Xlib's macros (None, Bool) would break its headers.
#include "tests/e2e/x_session.h"
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "window/toolkit/platform/x11/x11_shm_presenter.h"

namespace e2e {
namespace {

constexpr int kW = 40, kH = 30;

Pixel Pattern(int x, int y, int seed) {
  return (static_cast<Pixel>(x * 5 + seed) & 0xFF) << 16 | (static_cast<Pixel>(y * 7) & 0xFF) << 8 |
         (static_cast<Pixel>(x + y + seed * 3) & 0xFF);
}

void Paint(std::vector<Pixel>& px, const TRect& r, int seed) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      px[static_cast<std::size_t>(y) * kW + x] = Pattern(x, y, seed);
}

// Reads the window back from the server: each pixel at (x, y) of the
// picture must be want(x, y), as a scale x scale square.
template <class Want>
void ExpectWindowShows(SDL_Window* window, int scale, Want want) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  XImage* image =
      XGetImage(dpy, info.info.x11.window, 0, 0, kW * scale, kH * scale, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (int y = 0; y < kH * scale; ++y) {
    for (int x = 0; x < kW * scale; ++x) {
      const Pixel expected = want(x / scale, y / scale);
      const Pixel got = static_cast<Pixel>(XGetPixel(image, x, y)) & 0xFFFFFF;
      if (got != expected && wrong++ < 5)
        ADD_FAILURE() << "(" << x << "," << y << ") is " << got << ", expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  XDestroyImage(image);
  XCloseDisplay(dpy);
}

class Presenter : public testing::TestWithParam<int> {};

TEST_P(Presenter, PutsTheRectangleItWasGivenScaled) {
  const int scale = GetParam();
  Session s;  // an X server of our own, in DISPLAY
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window =
      SDL_CreateWindow("presenter", 0, 0, kW * scale, kH * scale, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string why;
  auto presenter = X11ShmPresenter::ForSdlWindow(window, &why);
  ASSERT_NE(presenter, nullptr) << why;

  std::vector<Pixel> px(static_cast<std::size_t>(kW) * kH);
  const PixelView view{px.data(), kW, kH, kW};
  const TRect all{0, 0, kW, kH};
  // Whole frames, more than the shared memory holds at once.
  for (int seed = 20; seed > 0; --seed) {
    Paint(px, all, seed);
    ASSERT_TRUE(presenter->Present(view, all, scale));
  }
  // Then a rectangle; a pixel changed outside it is not put.
  const TRect changed{5, 4, 17, 11};
  Paint(px, changed, 9);
  px[20 * kW + 30] = 0x123456;
  ASSERT_TRUE(presenter->Present(view, changed, scale));
  ASSERT_TRUE(presenter->Flush());
  // Closing the presenter's connection waits until the server has done
  // everything it was asked.
  presenter.reset();

  ExpectWindowShows(window, scale, [&](int x, int y) {
    return changed.Contains(x, y) ? Pattern(x, y, 9) : Pattern(x, y, 1);
  });
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(Scales, Presenter, testing::Values(1, 2, 3));

// Small puts, twice as many bytes as the shared memory holds, while another
// client has grabbed the server, so that nothing put is read yet: a put
// that finds no room must wait, and never write where an earlier put waits
// to be read, though only now and then does a put ask the server to say it
// is done. Each 2 x 2 tile shows its own pixels once the grab ends.
TEST(Presenter, SmallPutsPastAFullRingEachShowTheirOwnPixels) {
  Session s;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string why;
  auto presenter = X11ShmPresenter::ForSdlWindow(window, &why);
  ASSERT_NE(presenter, nullptr) << why;

  Display* grabber = XOpenDisplay(nullptr);
  ASSERT_NE(grabber, nullptr);
  XGrabServer(grabber);
  XSync(grabber, False);
  std::atomic<bool> released{false};
  std::thread ungrab([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    released = true;
    XUngrabServer(grabber);
    XSync(grabber, False);
  });

  std::vector<Pixel> px(static_cast<std::size_t>(kW) * kH);
  const PixelView view{px.data(), kW, kH, kW};
  constexpr int kTile = 2;  // 300 puts of 64 bytes; the memory holds 150
  bool waited = false;
  for (int ty = 0; ty < kH; ty += kTile) {
    for (int tx = 0; tx < kW; tx += kTile) {
      const TRect tile{tx, ty, tx + kTile, ty + kTile};
      Paint(px, tile, 7);
      ASSERT_TRUE(presenter->Present(view, tile, 1));
      waited = waited || released;
    }
  }
  ungrab.join();
  XCloseDisplay(grabber);
  EXPECT_TRUE(waited) << "every put found room while the server read none of them";
  presenter->Finish();
  presenter.reset();
  ExpectWindowShows(window, 1, [](int x, int y) { return Pattern(x, y, 7); });
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Without MIT-SHM there is no presenter, and the reason says so.
TEST(Presenter, NoneOnAServerWithoutSharedMemory) {
  Session s(ServerOptions{}, {"-extension", "MIT-SHM"});
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, kW, kH, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string why;
  EXPECT_EQ(X11ShmPresenter::ForSdlWindow(window, &why), nullptr);
  EXPECT_NE(why.find("MIT-SHM"), std::string::npos) << why;
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace e2e
