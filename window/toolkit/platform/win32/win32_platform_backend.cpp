// The platform backend on Windows: Win32.
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/win32/win32_backend.h"

std::unique_ptr<Backend> OpenPlatformBackend(const WindowIdentity& identity, std::string& error) {
  auto backend = std::make_unique<Win32Backend>();
  if (!backend->Open(identity.windowClass)) {
    // The backend is destroyed on return, so its error text has to reach the caller's string
    // before that.
    error = backend->Error();
    return nullptr;
  }
  return backend;
}
