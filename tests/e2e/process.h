#pragma once
// Processes the end-to-end tests start: tools run to their end with their
// output captured, and the program under test, started, signalled, waited
// for and watched through /proc. Every child dies with the test, so that a
// test killed at its timeout leaves nothing behind.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The program is slower under the sanitizers; checks of time relax by this.
#if E2E_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point t);
void Sleep(double seconds);

// A folder for the files a test program writes (renderings, the program's
// standard error); removed when the test program ends.
const std::filesystem::path& ScratchDir();
std::string ReadAll(const std::string& path);
// The value of field `name` ("VmRSS", "SigCgt", ...) of /proc/PID/status as
// written there; empty when the process or the field is not there.
std::string ProcessStatusField(pid_t pid, const std::string& name);
// The times process pid gave up the processor of its own accord, each the
// end of one wait; -1 when unknown.
long VoluntaryContextSwitches(pid_t pid);

// Starts a program found on PATH with its standard input on /dev/null, its
// standard output on stdoutFd and its standard error on stderrFd when
// these are not -1, and standard error on /dev/null when quietStderr.
pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd, bool quietStderr, int stderrFd = -1);
// Waits for a child to end; false if it is still running at the deadline.
// status is the exit status, or -1 when a signal ended it.
bool Reap(pid_t pid, double timeout, int* status, int* signal = nullptr);
// SIGTERM, then SIGKILL if it has not ended within `grace` seconds.
void Stop(pid_t pid, double grace);

struct CommandResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally in time
  std::string out;
};
// The lines of a command's or the program's output, without their ends.
std::vector<std::string> Lines(const std::string& text);

// Runs a command with its standard output captured; kills it after timeout,
// or as soon as its output holds `until` when that is not empty.
CommandResult RunCommand(const std::vector<std::string>& argv, double timeout = 30,
                         const std::string& until = {});

// The program under test: one run of it, its standard error kept in a file.
class Program {
 public:
  Program() = default;
  ~Program() { Stop(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts it; false when it could not be started.
  bool Start(const std::vector<std::string>& argv);
  Clock::time_point StartedAt() const { return startedAt_; }
  // Ends it if it still runs: SIGTERM, then SIGKILL.
  void Stop();

  bool Running();
  // Its process id while it runs (for /proc), else -1.
  pid_t Pid() const { return pid_; }
  void Signal(int signal);
  // Waits for it to end; its exit status, or -1 on timeout or when it did
  // not exit normally.
  int WaitExit(double timeout);
  // The exit status it ended with, or -1; the signal that ended it, or 0.
  int ExitCode() const { return status_; }
  int EndingSignal() const { return signal_; }
  // What it wrote to its standard error so far.
  std::string Stderr() const;
  // Waits until it sleeps between events: below a tenth of a processor over
  // half a second, which the frame loop, spinning from frame to frame,
  // never is, nor a program still working through queued input. False on
  // timeout or when it has ended.
  bool WaitUntilIdle(double timeout);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int signal_ = 0;
  std::string stderrPath_;
  Clock::time_point startedAt_{};
};

}  // namespace e2e
