// The platform backend in a browser: the page's canvas (web_backend.h).
#include "window/toolkit/platform/platform_backend.h"
#include "window/toolkit/platform/web/web_backend.h"

std::unique_ptr<Backend> OpenPlatformBackend(const WindowIdentity&, std::string& error) {
  auto backend = std::make_unique<WebBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}
