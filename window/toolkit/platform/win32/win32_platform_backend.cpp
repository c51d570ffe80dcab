// The platform backend on Windows: Win32.
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/win32/win32_backend.h"

std::unique_ptr<Backend> OpenPlatformBackend(const std::string& /*applicationId*/, std::string& error) {
  auto backend = std::make_unique<Win32Backend>();
  if (!backend->Open()) {
    error = backend->Error();
    // The caller's line goes to stderr, which nobody sees from a GUI program.
    ShowFailureBox("orvandel: cannot open a window: " + error);
    return nullptr;
  }
  return backend;
}
