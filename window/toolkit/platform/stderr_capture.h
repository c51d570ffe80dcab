#pragma once
// What libraries write to stderr while a call into them runs, kept instead
// of shown, so that where the call fails the program can say in one line of
// its own what went wrong, the libraries' words included. posix/ provides
// it.

#include <string>

class StderrCapture {
 public:
  // From here on stderr goes to a file of its own. Where none can be had,
  // or descriptors are short, stderr stays as it was and nothing is kept.
  StderrCapture();
  // Puts stderr back, if Take has not.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts stderr back and returns what was written to it meanwhile.
  std::string Take();

 private:
  int saved_ = -1;  // the real stderr, while it is away
};
