// Holding back what is written to stderr: everything written meanwhile comes
// back, however much (a pipe would fill and block the writer), and stderr
// is the same file afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "window/toolkit/platform/stderr_capture.h"

namespace {

// Which file descriptor 2 is.
ino_t StderrFile() {
  struct stat s {};
  fstat(2, &s);
  return s.st_ino;
}

TEST(StderrCapture, GivesBackAllThatWasWrittenAndPutsStderrBack) {
  const ino_t before = StderrFile();
  const std::string much(256 * 1024, 'x');
  StderrCapture capture;
  std::fputs("through stdio\n", stderr);
  ASSERT_EQ(write(2, much.data(), much.size()), static_cast<ssize_t>(much.size()));
  const std::string text = capture.Take();
  EXPECT_EQ(StderrFile(), before);
  EXPECT_EQ(text.size(), much.size() + 14);
  EXPECT_EQ(text.rfind("through stdio\n", 0), 0u);
  EXPECT_EQ(text.find_first_not_of('x', 14), std::string::npos);
  EXPECT_EQ(capture.Take(), "") << "taken once";
}

TEST(StderrCapture, EndingUntakenPutsStderrBack) {
  const ino_t before = StderrFile();
  { StderrCapture capture; }
  EXPECT_EQ(StderrFile(), before);
}

}  // namespace
