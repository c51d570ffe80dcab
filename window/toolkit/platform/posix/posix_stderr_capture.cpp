// StderrCapture (stderr_capture.h): descriptor 2 moved onto an unnamed
// temporary file and back; a file, not a pipe, so that however much is
// written nothing blocks. Meanwhile the real stderr takes one descriptor,
// and under a limit on open files that leaves few free (ulimit -n) none is
// taken at all: the display's connection needs them more. Nor is any file
// written under a small limit on file sizes (ulimit -f), where a write past
// it would end the program.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/toolkit/platform/descriptor_shortage.h"
#include "window/toolkit/platform/stderr_capture.h"

namespace {

// More than connecting to a display takes.
constexpr long kDescriptorsToSpare = 16;
// More than the libraries write while the display's connection opens.
constexpr rlim_t kBytesToWrite = rlim_t{1} << 20;

bool FilesMayHoldEnough() {
  rlimit size{};
  return getrlimit(RLIMIT_FSIZE, &size) == 0 &&
         (size.rlim_cur == RLIM_INFINITY || size.rlim_cur >= kBytesToWrite);
}

}  // namespace

StderrCapture::StderrCapture() {
  if (!DescriptorShortage(kDescriptorsToSpare).empty() || !FilesMayHoldEnough()) return;
  std::fflush(stderr);
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/orvandel-stderr-XXXXXX";
  const int file = mkostemp(path.data(), O_CLOEXEC);
  if (file < 0) return;
  unlink(path.c_str());
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(file, 2) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
  close(file);
}

StderrCapture::~StderrCapture() { Take(); }

std::string StderrCapture::Take() {
  if (saved_ < 0) return {};
  std::fflush(stderr);
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(2, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  dup2(saved_, 2);
  close(saved_);
  saved_ = -1;
  return text;
}
