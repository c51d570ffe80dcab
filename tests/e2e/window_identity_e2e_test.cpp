// How the window system knows the running window: its class, which the
// desktop entry's StartupWMClass names, and its icon, which must be the
// installed icon's artwork.

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/x_session.h"

// After gtest: Xlib's macros (None, Bool, Status) break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {
namespace {

std::string DesktopEntryValue(const std::string& key) {
  std::ifstream entry(DESKTOP_ENTRY);
  for (std::string line; std::getline(entry, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The 64 px icon's pixels as 0xAARRGGBB, decoded by ImageMagick.
std::vector<std::uint32_t> IconPixels(int& width, int& height) {
  const CommandResult size = RunCommand({"identify", "-format", "%w %h", WINDOW_ICON_PNG});
  if (size.status != 0 || std::sscanf(size.out.c_str(), "%d %d", &width, &height) != 2) return {};
  const CommandResult rgba = RunCommand({"convert", WINDOW_ICON_PNG, "-depth", "8", "rgba:-"});
  std::vector<std::uint32_t> px;
  for (std::size_t i = 0; i + 3 < rgba.out.size(); i += 4) {
    const auto b = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(rgba.out[i + k]));
    };
    px.push_back(b(3) << 24 | b(0) << 16 | b(1) << 8 | b(2));
  }
  return px;
}

TEST(WindowIdentity, ClassMatchesTheDesktopEntryAndIconIsTheInstalledArtwork) {
  Session s;
  s.Start();
  Display* dpy = XOpenDisplay(nullptr);  // the session's server, through DISPLAY
  ASSERT_NE(dpy, nullptr);
  const Window w = s.WindowId();

  XClassHint hint{};
  ASSERT_NE(XGetClassHint(dpy, w, &hint), 0) << "no WM_CLASS";
  const std::string name = hint.res_name, cls = hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  const std::string wanted = DesktopEntryValue("StartupWMClass");
  ASSERT_FALSE(wanted.empty());
  EXPECT_EQ(cls, wanted);
  EXPECT_EQ(name, wanted);

  // _NET_WM_ICON: width, height, then width * height ARGB values, each in a
  // long of the client's size.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(dpy, "_NET_WM_ICON", False);
  ASSERT_EQ(XGetWindowProperty(dpy, w, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  std::vector<std::uint32_t> shown;
  for (unsigned long i = 0; i < count; ++i) shown.push_back(static_cast<std::uint32_t>(values[i]));
  XFree(data);
  XCloseDisplay(dpy);

  int width = 0, height = 0;
  const std::vector<std::uint32_t> expected = IconPixels(width, height);
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 64);
  ASSERT_EQ(expected.size(), 64u * 64u);
  ASSERT_EQ(shown.size(), 2 + expected.size());
  EXPECT_EQ(shown[0], 64u);
  EXPECT_EQ(shown[1], 64u);
  int differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += shown[2 + i] != expected[i];
  EXPECT_EQ(differing, 0) << "pixels of the window's icon differ from " << WINDOW_ICON_PNG;
}

}  // namespace
}  // namespace e2e
