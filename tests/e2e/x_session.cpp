#include "x_session.h"

#include "support/process_cpu_time.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

Display* D(void* p) { return static_cast<Display*>(p); }

// Errors on windows that went away meanwhile are expected; nothing else
// sends requests that can fail.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts a program found on PATH. The child dies with the test, so that
// a test killed at its timeout leaves no server or window behind.
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd, bool quietStderr, int stderrFd = -1) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // In the child: only calls that are safe after fork.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  if (stdoutFd >= 0) dup2(stdoutFd, 1);
  if (quietStderr) dup2(null, 2);
  if (stderrFd >= 0) dup2(stderrFd, 2);
  execvp(args[0], args.data());
  _exit(127);
}

// The exit status of a process that ended, or -1 when a signal ended it.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Waits for a child to end; false if it is still running at the deadline.
bool Reap(pid_t pid, double timeout, int* status, int* signal = nullptr) {
  const auto start = Clock::now();
  for (;;) {
    int s = 0;
    const pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid) {
      if (status) *status = ExitStatus(s);
      if (signal) *signal = WIFSIGNALED(s) ? WTERMSIG(s) : 0;
      return true;
    }
    if (r < 0) return true;  // not ours, or already reaped
    if (SecondsSince(start) > timeout) return false;
    Sleep(0.002);
  }
}

void Stop(pid_t pid, double grace) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (Reap(pid, grace, nullptr)) return;
  kill(pid, SIGKILL);
  Reap(pid, 10, nullptr);
}

// Renderings are written here and removed when the test program ends.
const std::filesystem::path& ScratchDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string templ = (std::filesystem::temp_directory_path() / "orvandel-e2e-XXXXXX").string();
      if (mkdtemp(templ.data())) path = templ;
    }
    ~Dir() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static Dir dir;
  return dir.path;
}

std::uint32_t Be32(const std::string& b, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(b[at + 3])};
}

// The channel that `mask` selects, in 8 bits: a narrower one in the top
// bits, a wider one by its top 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int bits = __builtin_popcount(mask);
  const std::uint32_t v = (pixel & mask) >> __builtin_ctz(mask);
  return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
}

int ChannelBits(std::uint32_t mask) { return std::min(8, __builtin_popcount(mask)); }

void WritePpm(const std::string& path, const Image& img) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << img.width << " " << img.height << "\n255\n";
  for (std::uint32_t p : img.px) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

bool Inside(const Box& b, int x, int y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }

}  // namespace

int Differing(const Image& a, const Image& b, const std::vector<Box>& ignore) {
  if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, 1);
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      bool ignored = false;
      for (const Box& box : ignore) ignored = ignored || Inside(box, x, y);
      n += ignored ? 0 : 1;
    }
  }
  return n;
}

namespace {

std::string Hex(std::uint32_t p) {
  char s[16];
  std::snprintf(s, sizeof s, "%06X", p);
  return s;
}

}  // namespace

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

Image Image::Crop(Box b) const {
  Image out;
  b.w = std::max(0, std::min(b.w, width - b.x));
  b.h = std::max(0, std::min(b.h, height - b.y));
  out.width = b.w;
  out.height = b.h;
  out.redBits = redBits, out.greenBits = greenBits, out.blueBits = blueBits;
  out.px.reserve(static_cast<std::size_t>(b.w) * b.h);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) out.px.push_back(At(b.x + x, b.y + y));
  return out;
}

Image InScreenFormat(const Image& img, const Image& screen) {
  const auto keep = [](int bits) { return (0xFFu << (8 - bits)) & 0xFFu; };
  const std::uint32_t mask = keep(screen.redBits) << 16 | keep(screen.greenBits) << 8 | keep(screen.blueBits);
  Image out = img;
  for (std::uint32_t& p : out.px) p &= mask;
  out.redBits = screen.redBits, out.greenBits = screen.greenBits, out.blueBits = screen.blueBits;
  return out;
}

Image Repeated(const Image& img, int scale) {
  Image out;
  out.width = img.width * scale;
  out.height = img.height * scale;
  out.px.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.px[static_cast<std::size_t>(y) * out.width + x] = img.At(x / scale, y / scale);
  return out;
}

Image ReadPpm(const std::string& path) {
  const std::string bytes = ReadAll(path);
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();  // the one white space before the pixels
  Image img;
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return img;
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  const std::size_t n = static_cast<std::size_t>(width) * height;
  if (bytes.size() < at + 3 * n) return img;
  img.width = width;
  img.height = height;
  img.px.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 3 * i);
    img.px[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  return img;
}

Image ParseXwd(const std::string& b) {
  // The header is 25 big-endian 32-bit fields, then the window's name; the
  // colour map follows (12 bytes an entry), then the rows.
  Image img;
  if (b.size() < 100) return img;
  const std::uint32_t headerSize = Be32(b, 0), version = Be32(b, 4), format = Be32(b, 8);
  const std::uint32_t width = Be32(b, 16), height = Be32(b, 20), byteOrder = Be32(b, 28);
  const std::uint32_t bitsPerPixel = Be32(b, 44), bytesPerLine = Be32(b, 48);
  const std::uint32_t redMask = Be32(b, 56), greenMask = Be32(b, 60), blueMask = Be32(b, 64);
  const std::uint32_t colours = Be32(b, 76);
  constexpr std::uint32_t kZPixmap = 2;
  // With more than one visual on the screen, xwd packs the root's pixels
  // into 24 bits.
  if (version != 7 || format != kZPixmap || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return img;
  const std::uint32_t bytes = bitsPerPixel / 8;
  const std::size_t data = headerSize + static_cast<std::size_t>(colours) * 12;
  if (bytesPerLine < width * bytes || b.size() < data + static_cast<std::size_t>(bytesPerLine) * height) return img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.redBits = ChannelBits(redMask), img.greenBits = ChannelBits(greenMask), img.blueBits = ChannelBits(blueMask);
  img.px.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(b.data() + data + std::size_t{y} * bytesPerLine);
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* q = row + bytes * x;
      std::uint32_t v = 0;
      for (std::uint32_t i = 0; i < bytes; ++i)
        v |= std::uint32_t{q[i]} << (8 * (byteOrder == 0 ? i : bytes - 1 - i));  // 0: LSBFirst
      img.px[std::size_t{y} * width + x] =
          (Channel(v, redMask) << 16) | (Channel(v, greenMask) << 8) | Channel(v, blueMask);
    }
  }
  return img;
}

testing::AssertionResult SameImage(const Image& actual, const Image& expected, const std::string& what,
                                   const std::vector<Box>& ignore) {
  std::ostringstream why;
  if (actual.width != expected.width || actual.height != expected.height) {
    why << what << ": the screen shows " << actual.width << "x" << actual.height << ", expected "
        << expected.width << "x" << expected.height;
  } else {
    int differ = 0, left = actual.width, top = actual.height, right = -1, bottom = -1;
    std::string first;
    Image diff = expected;
    for (int y = 0; y < actual.height; ++y) {
      for (int x = 0; x < actual.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * actual.width + x;
        diff.px[i] = 0xFFFFFF;
        if (actual.px[i] == expected.px[i]) continue;
        bool ignored = false;
        for (const Box& b : ignore) ignored = ignored || Inside(b, x, y);
        if (ignored) continue;
        diff.px[i] = 0xFF0000;
        if (differ++ == 0) {
          std::ostringstream at;
          at << "(" << x << "," << y << ") is " << Hex(actual.px[i]) << ", expected " << Hex(expected.px[i]);
          first = at.str();
        }
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
    if (differ == 0) return testing::AssertionSuccess();
    why << what << ": " << differ << " pixels differ within (" << left << "," << top << ")-(" << right << ","
        << bottom << "); first " << first;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() + "." + what : what;
    std::replace_if(stem.begin(), stem.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }, '_');
    WritePpm(stem + "_actual.ppm", actual);
    WritePpm(stem + "_expected.ppm", expected);
    WritePpm(stem + "_diff.ppm", diff);
    why << "; see " << stem << "_{actual,expected,diff}.ppm";
  }
  return testing::AssertionFailure() << why.str();
}

CommandResult RunCommand(const std::vector<std::string>& argv, double timeout) {
  CommandResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = Spawn(argv, fds[1], false);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto start = Clock::now();
  char buf[65536];
  for (;;) {
    const double left = timeout - SecondsSince(start);
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = -1;
  if (!Reap(pid, std::max(0.0, timeout - SecondsSince(start)), &status)) {
    kill(pid, SIGKILL);
    Reap(pid, 10, nullptr);
    status = -1;
  }
  result.status = status;
  return result;
}

Image Snapshot(const std::vector<std::string>& actions) {
  static int count = 0;
  const std::string out = (ScratchDir() / ("snapshot" + std::to_string(count++) + ".ppm")).string();
  std::vector<std::string> argv{SNAPSHOT_EXE, out};
  argv.insert(argv.end(), actions.begin(), actions.end());
  const CommandResult r = RunCommand(argv, 60);
  EXPECT_EQ(r.status, 0) << "orvandel_snapshot failed";
  return ReadPpm(out);
}

std::vector<Image> LabelTable(const std::string& name, const std::vector<std::string>& texts) {
  const std::string out = (ScratchDir() / ("labels-" + name + ".ppm")).string();
  std::vector<std::string> argv{SNAPSHOT_EXE, "--label-table", name, out};
  argv.insert(argv.end(), texts.begin(), texts.end());
  const CommandResult r = RunCommand(argv, 60);
  EXPECT_EQ(r.status, 0) << "orvandel_snapshot --label-table failed";
  const Image all = ReadPpm(out);
  std::vector<Image> table;
  if (texts.empty() || all.height % static_cast<int>(texts.size()) != 0) return table;
  const int h = all.height / static_cast<int>(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) table.push_back(all.Crop({0, static_cast<int>(i) * h, all.width, h}));
  return table;
}

int WhichCaption(const Image& shown, const std::vector<Image>& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == shown) return static_cast<int>(i);
  return -1;
}

Point Where(const std::string& target) {
  const CommandResult r = RunCommand({SNAPSHOT_EXE, "--where", target}, 60);
  Point p{-1, -1};
  if (r.status != 0 || std::sscanf(r.out.c_str(), "%d %d", &p.x, &p.y) != 2) ADD_FAILURE() << "no target " << target;
  return p;
}

Session::Session(const ServerOptions& options, const std::vector<std::string>& serverArgs)
    : options_(options), serverArgs_(serverArgs) {
  StartServer();
  if (display_.empty()) return;
  setenv("DISPLAY", display_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("LC_ALL", "C", 1);  // the readout's decimal point, as the renderings have it
  XSetErrorHandler(IgnoreXError);
  dpy_ = XOpenDisplay(display_.c_str());
  if (!dpy_) {
    ADD_FAILURE() << "cannot connect to " << display_;
    return;
  }
  // Creation, mapping and destruction of top-level windows, for the times.
  XSelectInput(D(dpy_), DefaultRootWindow(D(dpy_)), SubstructureNotifyMask);
  XSync(D(dpy_), False);
  // Our connection stays open, so the server keeps the resources.
  if (!options_.resources.empty()) {
    const std::string file = (ScratchDir() / ("resources" + display_.substr(1))).string();
    std::ofstream(file) << options_.resources << "\n";
    const CommandResult r = RunCommand({"xrdb", "-nocpp", "-merge", file});
    EXPECT_EQ(r.status, 0) << "xrdb failed";
  }
  if (options_.wayland) StartWeston();
}

Session::~Session() {
  Stop(program_, kSanitized ? 10 : 3);
  Stop(weston_, 5);
  if (dpy_) XCloseDisplay(D(dpy_));
  Stop(server_, 5);
}

void Session::StartWeston() {
  // A runtime directory of our own holds the compositor's socket.
  const std::string runtime = (ScratchDir() / ("xdg" + display_.substr(1))).string();
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::string socket = "wayland-orvandel";
  weston_ = Spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
                   "--width=" + std::to_string(options_.width), "--height=" + std::to_string(options_.height),
                   "--socket=" + socket},
                  -1, true);
  const auto start = Clock::now();
  while (!std::filesystem::exists(runtime + "/" + socket) && SecondsSince(start) < 30) Sleep(0.05);
  ASSERT_TRUE(std::filesystem::exists(runtime + "/" + socket)) << "weston did not start";
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  // On Wayland SDL loads Mesa's EGL drivers with dlopen and unloads them at
  // the end; what they keep is then reported from unknown code that no
  // suppression can name (the slow unwinder that would name it makes the
  // start take over 30 s). The X11 sessions check the program's own leaks.
  if (kSanitized) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
  }
}

void Session::StartServer() {
  // Each session needs a display of its own: take the first free number,
  // and let the server itself settle a race with a parallel test, since it
  // refuses a display that another server holds.
  for (int n = 90; n < 190; ++n) {
    const std::string number = std::to_string(n);
    if (std::filesystem::exists(std::string("/tmp/.X").append(number).append("-lock"))) continue;
    int fds[2];
    if (pipe(fds) != 0) break;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x" +
                               std::to_string(options_.depth);
    std::vector<std::string> argv{"Xvfb", std::string(":").append(number), "-screen", "0", screen,
                                  "-nolisten", "tcp", "-displayfd", std::to_string(fds[1])};
    argv.insert(argv.end(), serverArgs_.begin(), serverArgs_.end());
    const pid_t pid = Spawn(argv, -1, true);
    close(fds[1]);
    std::string got;
    const auto start = Clock::now();
    char c = 0;
    while (pid > 0 && SecondsSince(start) < 15) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      got += c;
    }
    close(fds[0]);
    if (!got.empty()) {  // written once the server accepts connections
      server_ = pid;
      display_ = std::string(":").append(got);
      return;
    }
    Stop(pid, 2);
  }
  ADD_FAILURE() << "cannot start Xvfb on any display from :90 to :189";
}

void Session::SpawnProgram(const std::vector<std::string>& argv) {
  static int count = 0;
  stderrPath_ = (ScratchDir() / ("stderr" + std::to_string(count++))).string();
  const int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  startedAt_ = Clock::now();
  program_ = Spawn(argv, -1, false, err);
  if (err >= 0) close(err);
}

std::string Session::ProgramStderr() const { return stderrPath_.empty() ? "" : ReadAll(stderrPath_); }

void Session::Start(const std::vector<std::string>& argv, double timeout) {
  ASSERT_NE(dpy_, nullptr) << "no X server";
  const bool mapped = Launch(timeout, argv);
  ASSERT_TRUE(mapped || ProgramRunning()) << "the program ended before showing its window, status "
                                          << programStatus_ << ": " << ProgramStderr();
  ASSERT_TRUE(mapped) << "no window named Orvandel was mapped within " << timeout << " s";
}

bool Session::Launch(double timeout, const std::vector<std::string>& argv) {
  SpawnProgram(argv);
  if (program_ <= 0) return false;
  while (mappedAfter_ < 0 && SecondsSince(startedAt_) < timeout) {
    Pump(0.05);
    if (!ProgramRunning()) return false;
  }
  return mappedAfter_ >= 0;
}

void Session::StartWayland(const Image& first) {
  ASSERT_GT(weston_, 0) << "no compositor";
  SpawnProgram();
  ASSERT_GT(program_, 0);
  // The compositor places the window; find it by its picture's top row.
  const double timeout = kSanitized ? 120 : 60;
  while (SecondsSince(startedAt_) < timeout) {
    ASSERT_TRUE(ProgramRunning()) << "the program ended, status " << programStatus_ << ": " << ProgramStderr();
    const Image root = ParseXwd(RunCommand({"xwd", "-root", "-silent"}).out);
    for (int y = 0; y + first.height <= root.height; ++y) {
      for (int x = 0; x + first.width <= root.width; ++x) {
        int i = 0;
        while (i < first.width && root.At(x + i, y) == first.At(i, 0)) ++i;
        if (i < first.width || root.Crop({x, y, first.width, first.height}) != first) continue;
        waylandClient_ = {x, y, first.width, first.height};
        mappedAfter_ = SecondsSince(startedAt_);
        return;
      }
    }
    Sleep(0.05);
  }
  FAIL() << "the window's first picture did not show within " << timeout << " s";
}

void Session::SignalProgram(int signal) {
  if (program_ > 0) kill(program_, signal);
}

void Session::KillServer() {
  // Our own connection goes first, so that its loss cannot end the test.
  if (dpy_) XCloseDisplay(D(dpy_));
  dpy_ = nullptr;
  if (weston_ > 0) kill(weston_, SIGKILL);
  if (server_ > 0) kill(server_, SIGKILL);
}

void Session::Pump(double timeout) {
  Display* d = D(dpy_);
  if (!d) return;
  if (XPending(d) == 0) {
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(timeout * 1000));
  }
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    const double t = SecondsSince(startedAt_);
    if (e.type == CreateNotify && createdAfter_ < 0 && e.xcreatewindow.window != cover_) createdAfter_ = t;
    if (e.type == MapNotify && mappedAfter_ < 0 && e.xmap.window != cover_) {
      char* name = nullptr;
      if (XFetchName(d, e.xmap.window, &name) && name && std::strcmp(name, "Orvandel") == 0) {
        mappedAfter_ = t;
        window_ = e.xmap.window;
      }
      if (name) XFree(name);
    }
    if (e.type == DestroyNotify && window_ != 0 && e.xdestroywindow.window == window_) windowGone_ = true;
  }
}

Point Session::Origin() {
  if (options_.wayland) return {waylandClient_.x, waylandClient_.y};
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(D(dpy_), window_, DefaultRootWindow(D(dpy_)), 0, 0, &x, &y, &child);
  return {x, y};
}

void Session::Move(Point p) {
  const Point o = Origin();
  RunCommand({"xdotool", "mousemove", std::to_string(o.x + p.x), std::to_string(o.y + p.y)});
}

void Session::MoveAway() {
  // The bottom-right corner of the screen is outside the centred window.
  RunCommand({"xdotool", "mousemove", std::to_string(options_.width - 4), std::to_string(options_.height - 4)});
}

void Session::Down() { RunCommand({"xdotool", "mousedown", "1"}); }

void Session::Up() { RunCommand({"xdotool", "mouseup", "1"}); }

Image Session::Client() {
  XWindowAttributes a{};
  if (options_.wayland) {
    a.width = waylandClient_.w, a.height = waylandClient_.h;
  } else if (!dpy_ || !XGetWindowAttributes(D(dpy_), window_, &a)) {
    return {};
  }
  const Point o = Origin();
  const CommandResult r = RunCommand({"xwd", "-root", "-silent"});
  const Image root = ParseXwd(r.out);
  EXPECT_GT(root.width, 0) << "cannot read the screen with xwd: status " << r.status << ", " << r.out.size() << " bytes";
  if (root.width == 0) return {};
  return root.Crop({o.x, o.y, a.width, a.height});
}

testing::AssertionResult Session::WaitForClient(const Image& expected, const std::string& what,
                                                const std::vector<Box>& ignore, double timeout) {
  const auto start = Clock::now();
  for (;;) {
    const Image shown = Client();
    if (Differing(shown, expected, ignore) == 0) return testing::AssertionSuccess();
    if (SecondsSince(start) >= timeout) return SameImage(shown, expected, what, ignore);
    Sleep(0.05);
  }
}

Image Session::WaitUntilStill(double gap, double timeout) {
  const auto start = Clock::now();
  Image before = Client();
  for (;;) {
    Sleep(gap);
    Image now = Client();
    if (now == before || SecondsSince(start) > timeout) return now;
    before = std::move(now);
  }
}

bool Session::WaitUntilMoving(Box area, double timeout) {
  const auto start = Clock::now();
  Image before = Client().Crop(area);
  for (;;) {
    Sleep(0.05);
    Image now = Client().Crop(area);
    if (now != before) return true;
    if (SecondsSince(start) > timeout) return false;
    before = std::move(now);
  }
}

void Session::Cover(Box b, std::uint32_t colour) {
  Display* d = D(dpy_);
  const Point o = Origin();
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  attrs.background_pixel = colour;
  cover_ = XCreateWindow(d, DefaultRootWindow(d), o.x + b.x, o.y + b.y, static_cast<unsigned>(b.w),
                         static_cast<unsigned>(b.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWBackPixel, &attrs);
  XMapRaised(d, cover_);
  XSync(d, False);
}

void Session::Uncover() {
  if (!cover_) return;
  XDestroyWindow(D(dpy_), cover_);
  XSync(D(dpy_), False);
  cover_ = 0;
}

void Session::Resize(int width, int height) {
  RunCommand({"xdotool", "windowsize", std::to_string(window_), std::to_string(width), std::to_string(height)});
}

void Session::Unmap() { RunCommand({"xdotool", "windowunmap", "--sync", std::to_string(window_)}); }

void Session::Map() { RunCommand({"xdotool", "windowmap", "--sync", std::to_string(window_)}); }

void Session::RequestClose() {
  Display* d = D(dpy_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window_, False, NoEventMask, &e);
  XFlush(d);
}

bool Session::WaitWindowGone(double timeout) {
  const auto start = Clock::now();
  while (!windowGone_ && SecondsSince(start) < timeout) Pump(0.005);
  return windowGone_;
}

int Session::WaitExit(double timeout) {
  if (program_ <= 0) return programStatus_;
  int status = -1;
  if (!Reap(program_, timeout, &status, &programSignal_)) return -1;
  program_ = -1;
  programStatus_ = status;
  return status;
}

bool Session::WaitUntilIdle(double timeout) {
  constexpr double kWindow = 0.5;
  const auto start = Clock::now();
  while (ProgramRunning()) {
    const double before = ProcessCpuSeconds(program_);
    Sleep(kWindow);
    if (ProcessCpuSeconds(program_) - before < 0.1 * kWindow) return ProgramRunning();
    if (SecondsSince(start) >= timeout) return false;
  }
  return false;
}

bool Session::ProgramRunning() {
  if (program_ <= 0) return false;
  int s = 0;
  if (waitpid(program_, &s, WNOHANG) != program_) return true;
  program_ = -1;
  programStatus_ = ExitStatus(s);
  programSignal_ = WIFSIGNALED(s) ? WTERMSIG(s) : 0;
  return false;
}

}  // namespace e2e
