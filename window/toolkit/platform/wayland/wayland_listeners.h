#pragma once
// The handlers of what the compositor and libdecor send a WaylandBackend
// (wayland_listeners.cpp), as the tables their libraries take. The
// registry's handlers bind the seat and the outputs and listen to them, and
// the seat's to its pointer and keyboard; each table's data is the backend.

#include <libdecor.h>
#include <wayland-client.h>

class WaylandBackend;

const wl_registry_listener* WaylandRegistryListener();
const wl_surface_listener* WaylandSurfaceListener();
libdecor_interface* WaylandDecorInterface();
libdecor_frame_interface* WaylandFrameInterface();

// libdecor's error handler takes no data of ours: its errors go to the one
// window system the process has open, named here (null: none).
void SetDecorErrorTarget(WaylandBackend* backend);
WaylandBackend* DecorErrorTarget();
