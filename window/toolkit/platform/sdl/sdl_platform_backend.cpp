// The platform backend on Linux: SDL2.
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/sdl/sdl_backend.h"

std::unique_ptr<Backend> OpenPlatformBackend(const WindowIdentity& identity, std::string& error) {
  SdlBackend::SetApplicationId(identity.applicationId);
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Open()) {
    error = backend->Error();
    return nullptr;
  }
  return backend;
}
