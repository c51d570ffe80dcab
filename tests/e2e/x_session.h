#pragma once
// What the end-to-end tests share: an Xvfb server of their own, the real
// program started on it, real pointer input through xdotool, the screen read
// back through xwd, and the same window rendered in-process by
// orvandel_snapshot to compare with.
//
// Images hold 0x00RRGGBB pixels. Positions are in the window's client area
// unless a name says otherwise.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The program is slower under the sanitizers; checks of time relax by this.
#if E2E_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The form's controls, as its description places them.
inline constexpr Box kPaintBox{128, 8, 611, 611};
inline constexpr Box kGoButton{8, 312, 97, 25};
inline constexpr Box kModeBox{8, 48, 101, 101};
inline constexpr Box kRotationLabel{8, 384, 97, 25};
inline constexpr Box kProctimeLabel{8, 600, 97, 19};
inline constexpr int kClientWidth = 754;
inline constexpr int kClientHeight = 629;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> px;
  // Bits per channel on the screen it was read from; a channel narrower
  // than 8 bits is read into the top bits, a wider one by its top 8 bits.
  int redBits = 8, greenBits = 8, blueBits = 8;

  std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  Image Crop(Box b) const;
  bool operator==(const Image& o) const { return width == o.width && height == o.height && px == o.px; }
};

// The image as a screen with `screen`'s channel widths shows it.
Image InScreenFormat(const Image& img, const Image& screen);
// Each pixel repeated scale x scale times.
Image Repeated(const Image& img, int scale);

Image ReadPpm(const std::string& path);
// An image in X's window dump format, 16-, 24- or 32-bit true colour.
Image ParseXwd(const std::string& bytes);

// Pixels that differ outside the ignored boxes; all of them when the sizes
// differ.
int Differing(const Image& a, const Image& b, const std::vector<Box>& ignore = {});
// Passes when the images have the same size and the same pixels outside the
// ignored boxes; otherwise says where they differ and leaves the two images
// and a difference picture in the working directory, named after the test
// and `what`.
testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& what,
                                   const std::vector<Box>& ignore = {});

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point t);
void Sleep(double seconds);

struct CommandResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally in time
  std::string out;
};
// Runs a command with its standard output captured; kills it after timeout.
CommandResult RunCommand(const std::vector<std::string>& argv, double timeout = 30);

// The window as orvandel_snapshot renders it after the actions (its usage
// lists them).
Image Snapshot(const std::vector<std::string>& actions = {});
// The label `name` rendered with each of the captions.
std::vector<Image> LabelTable(const std::string& name, const std::vector<std::string>& texts);
// The index of the caption whose rendering `shown` is, or -1.
int WhichCaption(const Image& shown, const std::vector<Image>& table);
// A target of orvandel_snapshot ("GObutton", "ratiogroup/0") in client
// coordinates.
struct Point {
  int x = 0, y = 0;
};
Point Where(const std::string& target);

struct ServerOptions {
  int width = 1024, height = 768, depth = 24;
  std::string resources;  // X resources loaded with xrdb, as a desktop does
  // Runs weston (x11 backend) on the server and the program on it with
  // SDL's wayland driver.
  bool wayland = false;
};

// An X server of our own and the program on it. The program is started by
// Start(); everything ends with the session.
class Session {
 public:
  Session() : Session(ServerOptions{}) {}
  // Starts Xvfb on a free display from :90 up.
  // Further arguments go to Xvfb, for example {"-extension", "MIT-SHM"}.
  explicit Session(const ServerOptions& options, const std::vector<std::string>& serverArgs = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the program and waits until its window is mapped.
  void Start() { Start({ORVANDEL_EXE}); }
  // The same with another command line, e.g. the Windows program under Wine.
  // Timeouts are a busy machine's worst, not goals.
  void Start(const std::vector<std::string>& argv, double timeout = kSanitized ? 120 : 60);
  // Starts the program and waits until its window is mapped or it ends;
  // true when mapped.
  bool Launch(double timeout, const std::vector<std::string>& argv = {ORVANDEL_EXE});
  // Under weston: starts the program and waits until `first` shows on the
  // screen, which places the client area.
  void StartWayland(const Image& first);
  // What the program wrote to its standard error so far.
  std::string ProgramStderr() const;
  // The signal that ended the program, or 0.
  int ProgramSignal() const { return programSignal_; }
  void SignalProgram(int signal);
  // Kills the X server (and weston) at once, as a crash would.
  void KillServer();
  const std::string& DisplayName() const { return display_; }
  // From the start to the first window of the program being created, and to
  // its window being mapped, in seconds.
  double FirstWindowCreatedAfter() const { return createdAfter_; }
  double WindowMappedAfter() const { return mappedAfter_; }
  unsigned long WindowId() const { return window_; }

  // Real pointer input through xdotool; positions in the client area.
  void Move(Point p);
  void Move(int x, int y) { Move(Point{x, y}); }
  void Down();
  void Up();
  // Parks the pointer on the root window, away from the program's window.
  void MoveAway();

  // The window's client area as the screen shows it.
  Image Client();
  // Reads the screen until the client area is `expected` outside the
  // ignored boxes, or until timeout; the result is that of the last reading.
  // The timeout is for a machine busy with other work: only a failure waits
  // that long.
  testing::AssertionResult WaitForClient(const Image& expected, const std::string& what,
                                         const std::vector<Box>& ignore = {}, double timeout = kSanitized ? 60 : 30);
  // Reads the screen until two readings `gap` apart agree; returns the last.
  Image WaitUntilStill(double gap = 0.2, double timeout = 10);
  // Reads the screen until `area` of the client differs between two
  // readings 50 ms apart, as it does while GO is held; false on timeout.
  bool WaitUntilMoving(Box area, double timeout = kSanitized ? 60 : 30);

  // Maps a plain window of our own over a part of the client area; it stays
  // until Uncover.
  void Cover(Box b, std::uint32_t colour);
  void Uncover();
  // Resizes the program's window as a window manager would.
  void Resize(int width, int height);
  // Unmaps the program's window and maps it again, as a window manager does
  // on minimising and restoring; a pointer grab ends with the unmapping.
  void Unmap();
  void Map();

  // The window manager's close: a WM_DELETE_WINDOW message.
  void RequestClose();
  // Waits for the window to be destroyed; false on timeout.
  bool WaitWindowGone(double timeout);
  // Waits for the program to end; its exit status, or -1 on timeout or when
  // it did not exit normally.
  int WaitExit(double timeout);
  bool ProgramRunning();
  // Waits until the program sleeps between events: below a tenth of a
  // processor over half a second, which the frame loop, spinning from frame
  // to frame, never is, nor a program still working through queued input.
  // False on timeout or when the program has ended.
  bool WaitUntilIdle(double timeout);

 private:
  void StartServer();
  void StartWeston();
  void SpawnProgram(const std::vector<std::string>& argv = {ORVANDEL_EXE});
  void Pump(double timeout);
  Point Origin();

  std::string display_;
  pid_t server_ = -1;
  ServerOptions options_;
  std::vector<std::string> serverArgs_;
  pid_t weston_ = -1;
  Box waylandClient_{-1, -1, 0, 0};  // on the screen
  std::string stderrPath_;
  pid_t program_ = -1;
  int programStatus_ = -1;
  int programSignal_ = 0;
  void* dpy_ = nullptr;  // Display*
  unsigned long window_ = 0;
  unsigned long cover_ = 0;
  bool windowGone_ = false;
  Clock::time_point startedAt_{};
  double createdAfter_ = -1;
  double mappedAfter_ = -1;
};

}  // namespace e2e
