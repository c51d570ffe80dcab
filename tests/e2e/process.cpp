/*
 * Starts child processes, waits for them with a deadline and collects what they wrote. Spawn forks
 * and Reap polls for the end; RunCommand, Stop and Program build on these two. RunCommand drains a
 * pipe until the output ends, while Program sends standard error to a scratch file that can be
 * read while the child still runs. A child can be reaped only once, so Program clears pid_
 * afterwards, and later calls neither wait for nor signal a process id that may have been reused.
 */
#include "tests/e2e/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/process_cpu_time.h"

namespace e2e {

namespace {

// The exit status of a process that ended, or -1 when a signal ended it.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

const std::filesystem::path& ScratchDir() {
  struct Dir {
    std::filesystem::path path;
    Dir() {
      std::string templ = (std::filesystem::temp_directory_path() / "orvandel-e2e-XXXXXX").string();
      // mkdtemp fills in the X's in place, so it needs a writable string. If it fails, path stays
      // empty and the destructor removes nothing.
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

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd, bool quietStderr, int stderrFd) {
  std::vector<char*> args;
  // Built before the fork, because allocating memory in the child could deadlock if another thread
  // held the heap's lock.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // In the child: only calls that are safe after fork.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal would ever come; a changed parent
  // id reveals that.
  if (getppid() != parent) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  if (stdoutFd >= 0) dup2(stdoutFd, 1);
  if (quietStderr) dup2(null, 2);
  // Comes after quietStderr, so an explicit descriptor wins when both are given. The dup2 copies
  // stay open across exec even if the originals are close-on-exec.
  if (stderrFd >= 0) dup2(stderrFd, 2);
  execvp(args[0], args.data());
  // A program that cannot be executed shows up as exit status 127, not as a failed Spawn.
  _exit(127);
}

bool Reap(pid_t pid, double timeout, int* status, int* signal) {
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
    // Tested after waitpid, so even a timeout of 0 looks at the child once.
    if (SecondsSince(start) > timeout) return false;
    Sleep(0.002);
  }
}

void Stop(pid_t pid, double grace) {
  // kill would take 0 or -1 as a whole group of processes.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (Reap(pid, grace, nullptr)) return;
  kill(pid, SIGKILL);
  Reap(pid, 10, nullptr);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

CommandResult RunCommand(const std::vector<std::string>& argv, double timeout,
                         const std::string& until) {
  CommandResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = Spawn(argv, fds[1], false);
  // While this copy of the write end stays open, read would never report the end of the output.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto start = Clock::now();
  char buf[65536];
  bool seen = false;  // the output holds `until`
  for (;;) {
    const double left = timeout - SecondsSince(start);
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    // Adding 1 keeps the wait above zero: 0.0004 s left becomes 1 ms, not a busy loop of zero
    // waits.
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
    // Searches all the output so far, since `until` may be split between two reads.
    seen = !until.empty() && result.out.find(until) != std::string::npos;
    if (seen) break;
  }
  close(fds[0]);
  int status = -1;
  // Output can end before the process does, so the child gets what remains of the timeout to exit.
  if (seen || !Reap(pid, std::max(0.0, timeout - SecondsSince(start)), &status)) {
    kill(pid, SIGKILL);
    Reap(pid, 10, nullptr);
    status = -1;
  }
  result.status = status;
  return result;
}

bool Program::Start(const std::vector<std::string>& argv) {
  static int count = 0;
  stderrPath_ = (ScratchDir() / ("stderr" + std::to_string(count++))).string();
  const int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  startedAt_ = Clock::now();
  pid_ = Spawn(argv, -1, false, err);
  if (err >= 0) close(err);
  return pid_ > 0;
}

void Program::Stop() {
  e2e::Stop(pid_, kSanitized ? 10 : 3);
  pid_ = -1;
}

bool Program::Running() {
  if (pid_ <= 0) return false;
  int s = 0;
  // Asking also reaps: the status and signal must be stored here, as no later wait can fetch them.
  if (waitpid(pid_, &s, WNOHANG) != pid_) return true;
  pid_ = -1;
  status_ = ExitStatus(s);
  signal_ = WIFSIGNALED(s) ? WTERMSIG(s) : 0;
  return false;
}

void Program::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int Program::WaitExit(double timeout) {
  if (pid_ <= 0) return status_;
  int status = -1;
  // On timeout pid_ is kept, so the caller can wait again or stop it.
  if (!Reap(pid_, timeout, &status, &signal_)) return -1;
  pid_ = -1;
  status_ = status;
  return status;
}

std::string ProcessStatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string key = name + ":";
  for (std::string line; std::getline(status, line);) {
    // Matching only at the line's start keeps "voluntary_ctxt_switches" from finding the
    // "nonvoluntary_ctxt_switches" line.
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return "";
}

long VoluntaryContextSwitches(pid_t pid) {
  const std::string count = ProcessStatusField(pid, "voluntary_ctxt_switches");
  return count.empty() ? -1 : std::stol(count);
}

std::string Program::Stderr() const { return stderrPath_.empty() ? "" : ReadAll(stderrPath_); }

bool Program::WaitUntilIdle(double timeout) {
  constexpr double kWindow = 0.5;
  const auto start = Clock::now();
  while (Running()) {
    const double before = ProcessCpuSeconds(pid_);
    Sleep(kWindow);
    // The limit is 0.05 s of processor time per 0.5 s window. Running is asked again because the
    // program may have ended during the window.
    if (ProcessCpuSeconds(pid_) - before < 0.1 * kWindow) return Running();
    if (SecondsSince(start) >= timeout) return false;
  }
  return false;
}

}  // namespace e2e
