# The real window: SDL2 on X11 or Wayland, with what SDL leaves out read
# through its own connection (Xlib resources and errors, the Wayland
# connection's state).
pkg_check_modules(X11_CLIENT REQUIRED IMPORTED_TARGET x11 xext)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
target_sources(orvandel_toolkit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/display_failure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_surface_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_texture_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_wayland.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_window_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_x11.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_x11_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_x11_shm_presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/x11_shm_presenter.cpp
)
target_link_libraries(orvandel_toolkit PRIVATE PkgConfig::X11_CLIENT PkgConfig::WAYLAND_CLIENT)
