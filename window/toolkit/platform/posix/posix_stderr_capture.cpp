// StderrCapture (stderr_capture.h): descriptor 2 moved onto an unnamed
// temporary file and back; a file, not a pipe, so that however much is
// written nothing blocks.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/toolkit/platform/stderr_capture.h"

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/orvandel-stderr-XXXXXX";
  file_ = mkostemp(path.data(), O_CLOEXEC);
  if (file_ < 0) return;
  unlink(path.c_str());
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(file_, 2) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    close(file_);
    file_ = -1;
  }
}

StderrCapture::~StderrCapture() { Take(); }

std::string StderrCapture::Take() {
  if (file_ < 0) return {};
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(file_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  close(file_);
  saved_ = file_ = -1;
  return text;
}
