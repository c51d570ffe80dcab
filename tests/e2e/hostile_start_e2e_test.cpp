// The program started as launchers, daemons and odd environments start it:
// with standard descriptors closed, signalled before its window exists, or
// pointed at no display it can use.

#include <fcntl.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/x_session.h"

namespace e2e {
namespace {

// As screens_e2e_test.cpp: a bound that tells an ending at once from a hang,
// with room for a busy machine; checked in the release build only.
constexpr double kSignalExit = 5;

// A font configuration with no fonts: fontconfig and the program each say
// so on stderr, which is where a closed descriptor's number would lead.
class NoFonts {
 public:
  NoFonts() {
    std::ofstream(path_) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    setenv("FONTCONFIG_FILE", path_.c_str(), 1);
  }
  ~NoFonts() { unsetenv("FONTCONFIG_FILE"); }

 private:
  std::string path_ = testing::TempDir() + "orvandel-hostile-no-fonts.conf";
};

// The program with the shell's redirections, e.g. "<&- >&- 2>&-".
std::vector<std::string> WithRedirections(const std::string& redirections) {
  return {"sh", "-c", "exec \"$0\" " + redirections, ORVANDEL_EXE};
}

struct ClosedCase {
  const char* name;
  const char* redirections;
};
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }
class ClosedStandardDescriptors : public testing::TestWithParam<ClosedCase> {
 protected:
  NoFonts noFonts_;
};

TEST_P(ClosedStandardDescriptors, OnX11ShowThePictureAndACloseEndsWithStatusZero) {
  Session s;
  s.Start(WithRedirections(GetParam().redirections));
  s.MoveAway();
  ASSERT_TRUE(s.WaitForClient(Snapshot(), "start without fonts"));
  s.RequestClose();
  EXPECT_EQ(s.WaitExit(10), 0) << "ended by signal " << s.ProgramSignal();
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedStandardDescriptors,
                         testing::Values(ClosedCase{"AllThree", "<&- >&- 2>&-"},
                                         ClosedCase{"OnlyStderr", "2>&-"}),
                         [](const testing::TestParamInfo<ClosedCase>& info) {
                           return info.param.name;
                         });

// Under weston a closed stderr is the compositor's socket's number. Weston
// draws no window decorations here; the desktop's close is SIGTERM.
TEST(ClosedStderr, OnWestonShowsThePictureAndSigtermEndsWithStatusZero) {
  const NoFonts noFonts;
  Session s{ServerOptions{1024, 768, 24, "", true}};
  RunCommand({"xdotool", "mousemove", "4", "4"});  // over weston's panel
  ASSERT_NO_FATAL_FAILURE(s.StartWayland(Snapshot(), WithRedirections("2>&-")));
  s.SignalProgram(SIGTERM);
  EXPECT_EQ(s.WaitExit(10), 0) << "ended by signal " << s.ProgramSignal();
}

// No file may grow (ulimit -f 0), and Xlib writes a line at the start, for
// an extension the server lacks: the line reaches stderr, the program runs.
TEST(NoFileMayGrow, TheProgramRunsAndLibrariesStillReachStderr) {
  Session s({1024, 768, 24, ""}, {"-extension", "RANDR"});
  // Its stderr is a pipe: the test keeps what comes through in a file,
  // which the limit would stop.
  s.Start({"sh", "-c", "(ulimit -f 0; exec \"$0\") 2>&1 | cat >&2", ORVANDEL_EXE});
  s.MoveAway();
  EXPECT_TRUE(s.WaitForClient(Snapshot(), "start with no file to grow"));
  EXPECT_NE(s.ProgramStderr().find("RANDR"), std::string::npos) << s.ProgramStderr();
}

// A soft stack limit too small for fontconfig's parser, under a hard one
// that is not: the program raises its own and shows the picture.
TEST(SmallStackLimit, IsRaisedAndThePictureShows) {
  if (kSanitized) GTEST_SKIP() << "not under the sanitizers";
  Session s;
  s.Start({"sh", "-c", "ulimit -S -s 64; exec \"$0\"", ORVANDEL_EXE});
  s.MoveAway();
  EXPECT_TRUE(s.WaitForClient(Snapshot(), "start under a 64 KiB soft stack limit"));
  EXPECT_EQ(s.ProgramStderr(), "");
}

// A launcher that starts programs from a thread with the stop signals
// blocked hands that mask on. The desktop's close (SIGTERM) and Ctrl+C must
// still end the program.
TEST(BlockedStopSignals, SigtermStillEndsTheProgramWithStatusZero) {
  Session s;
  sigset_t stop, before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, &before);
  s.Start();  // the program inherits the test's mask
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  s.SignalProgram(SIGTERM);
  EXPECT_EQ(s.WaitExit(10), 0) << "ended by signal " << s.ProgramSignal();
}

// Whether process pid has set what a signal does: caught or ignored
// (/proc/PID/status). The program does so first thing, before calibrating;
// until then the signal would do what it does to any process.
bool DisposesOf(pid_t pid, int signal) {
  unsigned long long disposed = 0;
  for (const char* field : {"SigCgt", "SigIgn"}) {
    const std::string mask = ProcessStatusField(pid, field);
    if (!mask.empty()) disposed |= std::stoull(mask, nullptr, 16);
  }
  return (disposed >> (signal - 1)) & 1;
}

struct EarlySignalCase {
  const char* name;
  int signal;
  bool ends;  // with status 0 and no window; else ignored
};
void PrintTo(const EarlySignalCase& c, std::ostream* os) { *os << c.name; }
class SignalDuringCalibration : public testing::TestWithParam<EarlySignalCase> {};

// The timer's calibration takes the first half second, before any window.
TEST_P(SignalDuringCalibration, EndsWithStatusZeroAndNoWindowOrIsIgnored) {
  XServer server(ServerOptions{}, {});
  ASSERT_TRUE(server.Connected());
  Program program;
  ASSERT_TRUE(program.Start({ORVANDEL_EXE}));
  const pid_t pid = program.Pid();
  while (!DisposesOf(pid, GetParam().signal) && program.Running() &&
         SecondsSince(program.StartedAt()) < (kSanitized ? 60 : 30))
    Sleep(0.002);
  ASSERT_TRUE(DisposesOf(pid, GetParam().signal))
      << "the program never caught or ignored signal " << GetParam().signal << ": " << program.Stderr();
  Sleep(0.05);  // well into the half second of calibrating that follows
  const double sentAfter = SecondsSince(program.StartedAt());
  const auto sent = Clock::now();
  program.Signal(GetParam().signal);

  bool created = false, mapped = false;
  unsigned long window = 0;
  const auto seen = [&](const WindowEvent& e) {
    created |= e.kind == WindowEvent::Kind::Created;
    if (e.kind == WindowEvent::Kind::Mapped && e.name == "Orvandel") {
      mapped = true;
      window = e.window;
    }
  };
  if (GetParam().ends) {
    const int status = program.WaitExit(10);
    const double took = SecondsSince(sent);
    EXPECT_EQ(status, 0) << "ended by signal " << program.EndingSignal();
    if (!kSanitized) {
      EXPECT_LT(took, kSignalExit);
    }
    server.Pump(0.2, seen);
    EXPECT_FALSE(created) << "a window was created after the signal";
    EXPECT_EQ(program.Stderr(), "");
    RecordProperty("exit_ms", static_cast<int>(took * 1000));
    std::printf("signal %d sent %.3f s after the start; ended %.3f s after it\n",
                GetParam().signal, sentAfter, took);
    return;
  }
  while (!mapped && program.Running() && SecondsSince(sent) < (kSanitized ? 60 : 30))
    server.Pump(0.05, seen);
  ASSERT_TRUE(mapped) << "ended by signal " << program.EndingSignal() << ": " << program.Stderr();
  server.RequestClose(window);
  EXPECT_EQ(program.WaitExit(10), 0) << "ended by signal " << program.EndingSignal();
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalDuringCalibration,
                         testing::Values(EarlySignalCase{"Term", SIGTERM, true},
                                         EarlySignalCase{"Int", SIGINT, true},
                                         EarlySignalCase{"Pipe", SIGPIPE, false}),
                         [](const testing::TestParamInfo<EarlySignalCase>& info) {
                           return info.param.name;
                         });

// Environments under which no window can be shown, though an X server runs
// at DISPLAY: each ends with status 1 and one line of ours naming the cause.
struct RefusalCase {
  const char* name;
  const char* shell;  // run with DISPLAY at the running server
  const char* cause;  // a word of the cause the line must name
  // The sanitizers' runtime opens descriptors of its own (reading the
  // memory map for its checks) and fails under a limit of four.
  bool sanitizersStandIt = true;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
class Refusal : public testing::TestWithParam<RefusalCase> {};

// Descriptors the test runner left open (CTest's among them) would reach
// the program and count against its limit.
void KeepInheritedDescriptorsFromChildren() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::atoi(entry.path().filename().c_str());
    if (fd > 2) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
}

TEST_P(Refusal, EndsWithOneLineNamingTheCause) {
  if (kSanitized && !GetParam().sanitizersStandIt) GTEST_SKIP() << "not under the sanitizers";
  KeepInheritedDescriptorsFromChildren();
  XServer server(ServerOptions{}, {});
  ASSERT_TRUE(server.Connected());
  const std::string runtime = ScratchDir().string();
  // stderr joins stdout first: a redirection on the last command would make
  // the shell keep a copy of the descriptor, past a limit of four.
  const std::string script =
      "exec 2>&1; unset WAYLAND_DISPLAY SDL_VIDEODRIVER; export XDG_RUNTIME_DIR=" + runtime + "; " +
      GetParam().shell;
  const CommandResult r = RunCommand({"sh", "-c", script, ORVANDEL_EXE}, kSanitized ? 60 : 20);
  EXPECT_EQ(r.status, 1) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0].rfind("orvandel: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().cause), std::string::npos) << lines[0];
  std::printf("%s\n", lines[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        RefusalCase{"UnknownDriver", "SDL_VIDEODRIVER=foo exec \"$0\"", "no video driver \"foo\""},
        RefusalCase{"KmsdrmWithoutDevice", "SDL_VIDEODRIVER=KMSDRM exec \"$0\"", "KMSDRM driver"},
        RefusalCase{"WaylandWithoutCompositor", "SDL_VIDEODRIVER=wayland exec \"$0\"",
                    "no Wayland compositor answers"},
        RefusalCase{"WaylandWithoutRuntimeDirectory",
                    "unset XDG_RUNTIME_DIR; SDL_VIDEODRIVER=wayland exec \"$0\"",
                    "XDG_RUNTIME_DIR is unset"},
        RefusalCase{"EmptyDisplay", "DISPLAY= exec \"$0\"", "DISPLAY is empty"},
        // Something other than a compositor listens where WAYLAND_DISPLAY
        // points: SDL's wayland driver, tried there, would crash.
        RefusalCase{"WaylandDisplayAtAnXServer",
                    "WAYLAND_DISPLAY=/tmp/.X11-unix/X${DISPLAY#:} SDL_VIDEODRIVER=wayland exec \"$0\"",
                    "lost the connection to the Wayland compositor before it listed what it offers"},
        RefusalCase{"FourDescriptors", "ulimit -n 4; exec \"$0\"", "file descriptors", false},
        // Both limits: the soft one cannot be raised.
        RefusalCase{"TinyStack", "ulimit -s 64; exec \"$0\"", "stack limit of 64 KiB", false}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A cookie file (.Xauthority) whose one cookie serves any display: its
// address family and display number are left wild.
void WriteWildCookie(const std::string& path) {
  const auto field = [](const std::string& bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} +
           bytes;
  };
  std::string cookie(16, '\0');
  for (std::size_t i = 0; i < cookie.size(); ++i) cookie[i] = static_cast<char>(std::rand());
  std::ofstream(path, std::ios::binary) << "\xFF\xFF" << field("") << field("")
                                        << field("MIT-MAGIC-COOKIE-1") << field(cookie);
}

// An X server that wants a cookie the program does not have: the line gives
// the server's refusal in the server's words, not a server that does not
// answer, and no line of Xlib's comes besides.
TEST(XServerRefusal, TheLineGivesTheServersReason) {
  const std::string cookies = (ScratchDir() / "cookies").string();
  WriteWildCookie(cookies);
  setenv("XAUTHORITY", cookies.c_str(), 1);  // for the test's own connection
  XServer server(ServerOptions{}, {"-auth", cookies});
  ASSERT_TRUE(server.Connected());
  const std::string runtime = ScratchDir().string();
  for (const char* drivers : {"export SDL_VIDEODRIVER=x11", "unset SDL_VIDEODRIVER"}) {
    SCOPED_TRACE(drivers);
    const std::string script = std::string("exec 2>&1; ") + drivers +
                               "; unset WAYLAND_DISPLAY; export XDG_RUNTIME_DIR=" + runtime +
                               "; XAUTHORITY=/dev/null exec \"$0\"";
    const CommandResult r = RunCommand({"sh", "-c", script, ORVANDEL_EXE}, kSanitized ? 60 : 20);
    EXPECT_EQ(r.status, 1) << r.out;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("the X server at DISPLAY=" + server.DisplayName() +
                            " refused the connection: Authorization required"),
              std::string::npos)
        << lines[0];
  }
}

#ifdef BARE_COMPOSITOR_EXE
// A compositor that answers but offers no wl_compositor, or one without
// xdg_wm_base: no Wayland window can be shown there, and libdecor, tried on
// it by our own window or by SDL's wayland driver, crashes. The shell starts
// it in the runtime directory and waits for its socket.
#define ON_A_COMPOSITOR(options)                                             \
  "\"" BARE_COMPOSITOR_EXE "\" bare-0 " options " & "                         \
  "while [ ! -S \"$XDG_RUNTIME_DIR/bare-0\" ]; do sleep 0.05; done; "         \
  "export WAYLAND_DISPLAY=bare-0; "
#define ON_A_BARE_COMPOSITOR ON_A_COMPOSITOR("")

INSTANTIATE_TEST_SUITE_P(
    OnABareCompositor, Refusal,
    testing::Values(
        RefusalCase{"AskedForWayland", ON_A_BARE_COMPOSITOR "SDL_VIDEODRIVER=wayland exec \"$0\"",
                    "cannot show a window: the compositor offers no wl_compositor"},
        RefusalCase{"WithoutX11", ON_A_BARE_COMPOSITOR "unset DISPLAY; exec \"$0\"",
                    "DISPLAY is unset and the Wayland compositor at "},
        RefusalCase{"WithoutXdgShell",
                    ON_A_COMPOSITOR("--surfaces") "SDL_VIDEODRIVER=wayland exec \"$0\"",
                    "cannot show a window: the compositor offers no xdg_wm_base"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Asked for Wayland and then X11, on that compositor: a warning says why
// Wayland is passed over, and the window shows on X11.
TEST(BareCompositor, WhenX11IsNextTheWindowShowsThereAfterAWarning) {
  setenv("XDG_RUNTIME_DIR", ScratchDir().c_str(), 1);
  Session s;
  s.Start({"sh", "-c", ON_A_BARE_COMPOSITOR "SDL_VIDEODRIVER=wayland,x11 exec \"$0\"",
           ORVANDEL_EXE});
  s.MoveAway();
  ASSERT_TRUE(s.WaitForClient(Snapshot(), "start on X11"));
  const std::vector<std::string> lines = Lines(s.ProgramStderr());
  ASSERT_EQ(lines.size(), 1u) << s.ProgramStderr();
  EXPECT_EQ(lines[0].rfind("orvandel: warning: the Wayland compositor at ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("next choice is tried: x11"), std::string::npos) << lines[0];
  s.RequestClose();
  EXPECT_EQ(s.WaitExit(10), 0) << "ended by signal " << s.ProgramSignal();
}
#endif

// A limit on open files that leaves room to connect to the display but not
// for fontconfig to read its configuration: the program runs with blank
// text, and its warning names the limit, not a lack of fonts. Where that
// room lies depends on what the display's libraries open, so the limits are
// tried upwards until the fonts load.
TEST(DescriptorLimit, AFontWarningNamesTheLimitNotALackOfFonts) {
  if (kSanitized) GTEST_SKIP() << "not under the sanitizers";
  KeepInheritedDescriptorsFromChildren();
  XServer server(ServerOptions{}, {});
  ASSERT_TRUE(server.Connected());
  const std::string script =
      "exec 2>&1; unset WAYLAND_DISPLAY SDL_VIDEODRIVER; export XDG_RUNTIME_DIR=" +
      ScratchDir().string() + "; ulimit -n \"$1\"; exec \"$0\"";
  int warned = 0;
  for (int limit = 5; limit <= 12; ++limit) {
    // The warning ends the run as soon as it is read; a start without one
    // runs its whole time.
    const CommandResult r = RunCommand({"sh", "-c", script, ORVANDEL_EXE, std::to_string(limit)},
                                       8, "(ulimit -n) are open\n");
    bool fontWarning = false;
    for (const std::string& line : Lines(r.out)) {
      if (line.find("warning: no font found") == std::string::npos) continue;
      fontWarning = true;
      std::printf("ulimit -n %d: %s\n", limit, line.c_str());
      EXPECT_NE(line.find("its text stays blank: too few file descriptors left to read the fonts"),
                std::string::npos)
          << "ulimit -n " << limit << ": " << line;
    }
    if (fontWarning) {
      ++warned;
    } else if (r.status != 1) {
      break;  // connected and found its fonts: a higher limit leaves more room still
    }
  }
  EXPECT_GT(warned, 0) << "no limit tried left room for the display but not for the fonts";
}

}  // namespace
}  // namespace e2e
