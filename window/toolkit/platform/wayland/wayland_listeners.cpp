// The handlers of what the compositor and libdecor send a WaylandBackend
// (wayland_listeners.h): relies on libwayland-client and libdecor, and on
// display_failure.h for an error libdecor reports once the window is open.

#include "window/toolkit/platform/wayland/wayland_listeners.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "window/toolkit/platform/display_failure.h"
#include "window/toolkit/platform/wayland/wayland_backend.h"

namespace {

// Carries compositor and libdecor callbacks into a WaylandBackend, which arrives as their user
// data. Globals are bound as the registry announces them, the seat then yields pointer and
// keyboard, and the input handlers keep pointerOnUs_, keys_ and repeat_ current while they queue
// BackendEvents. Output and surface handlers maintain outputs_ and entered_ and have the scale
// worked out again. libdecor's error callback has no user data, so this pointer leads it to its
// backend.
WaylandBackend* gDecorErrorTarget = nullptr;

// Surface coordinates down to client pixels, towards minus infinity: while a
// button is held the pointer may be left of or above the surface.
int ToClient(wl_fixed_t v) { return static_cast<int>(std::floor(wl_fixed_to_double(v))); }

// For a side button or any other, gives false and leaves out as it was, so Button queues nothing.
bool MapButton(std::uint32_t button, TMouseButton& out) {
  switch (button) {
    case BTN_LEFT:
      out = mbLeft;
      return true;
    case BTN_RIGHT:
      out = mbRight;
      return true;
    case BTN_MIDDLE:
      out = mbMiddle;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Static functions give the plain C signatures the listener tables need; being nested and a friend
// lets them reach the backend's private state.
struct WaylandBackend::Listeners {
  static WaylandBackend* B(void* data) { return static_cast<WaylandBackend*>(data); }

  // wl_registry
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    WaylandBackend* b = B(data);
    // The first compositor, shm and seat announced are kept; a later one of the same kind matches
    // no branch and is ignored.
    if (!b->compositor_ && std::strcmp(interface, wl_compositor_interface.name) == 0) {
      // Binding a higher version than announced is a protocol error, hence min(). Surfaces take
      // their version from the compositor, and from version 6 they send events kSurface has no
      // handlers for.
      b->compositor_ = static_cast<wl_compositor*>(
          wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
    } else if (!b->shm_ && std::strcmp(interface, wl_shm_interface.name) == 0) {
      b->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (!b->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
      b->seat_ = static_cast<wl_seat*>(
          wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
      // The compositor answers the bind with the seat's capabilities, so the listener must be in
      // place before the next dispatch.
      wl_seat_add_listener(b->seat_, &kSeat, b);
    } else if (std::strcmp(interface, "xdg_wm_base") == 0) {
      b->offersXdgShell_ = true;  // libdecor binds it itself
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
      auto o = std::make_unique<Output>();
      o->name = name;
      // A version 1 output sends neither scale nor done and stays at scale 1.
      o->output = static_cast<wl_output*>(
          wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
      wl_output_add_listener(o->output, &kOutput, b);
      b->outputs_.push_back(std::move(o));
    }
  }
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    // Only outputs are looked up by name; the removal of any other global changes nothing here.
    WaylandBackend* b = B(data);
    for (auto i = b->outputs_.begin(); i != b->outputs_.end(); ++i) {
      if ((*i)->name != name) continue;
      wl_output* gone = (*i)->output;
      // entered_ holds bare pointers, so the output must leave it before the proxy is destroyed.
      // UpdateScale runs last, when neither list mentions the output any more.
      b->entered_.erase(std::remove(b->entered_.begin(), b->entered_.end(), gone),
                        b->entered_.end());
      wl_output_destroy(gone);
      b->outputs_.erase(i);
      b->UpdateScale();
      return;
    }
  }
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  // wl_output: only the scale matters.
  static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void Mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
  static void Done(void* data, wl_output*) { B(data)->UpdateScale(); }
  // Only stores the factor, raised to at least 1; the scale in use changes at done, which ends a
  // batch of output changes.
  static void Scale(void* data, wl_output* output, std::int32_t factor) {
    for (auto& o : B(data)->outputs_)
      if (o->output == output) o->scale = std::max(1, factor);
  }
  // Members are assigned by name, and l{} leaves null those a newer libwayland header adds.
  static inline const wl_output_listener kOutput = [] {
    wl_output_listener l{};
    l.geometry = Geometry;
    l.mode = Mode;
    l.done = Done;
    l.scale = Scale;
    return l;
  }();

  // wl_surface
  static void Enter(void* data, wl_surface*, wl_output* output) {
    // A surface can lie across several outputs at once, so each one entered is kept until its
    // leave or its removal.
    B(data)->entered_.push_back(output);
    B(data)->UpdateScale();
  }
  static void Leave(void* data, wl_surface*, wl_output* output) {
    auto& e = B(data)->entered_;
    e.erase(std::remove(e.begin(), e.end(), output), e.end());
    B(data)->UpdateScale();
  }
  static constexpr wl_surface_listener kSurface{Enter, Leave};

  // wl_seat
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    // caps is the whole present set, sent again when a device comes or goes. Comparing it with the
    // proxies held creates or destroys only what changed.
    WaylandBackend* b = B(data);
    const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && !b->pointer_) {
      b->pointer_ = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(b->pointer_, &kPointer, b);
    } else if (!pointer && b->pointer_) {
      wl_pointer_destroy(b->pointer_);
      b->pointer_ = nullptr;
      // A destroyed proxy delivers no leave event, so the focus is cleared here.
      b->pointerOnUs_ = false;
    }
    if (keyboard && !b->keyboard_) {
      b->keyboard_ = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(b->keyboard_, &kKeyboard, b);
    } else if (!keyboard && b->keyboard_) {
      wl_keyboard_destroy(b->keyboard_);
      b->keyboard_ = nullptr;
      // The held key's release can no longer arrive, and without this it would repeat on.
      b->repeat_.Stop();
    }
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};

  // wl_pointer: the seat's pointer reaches every surface of ours, the
  // decorations' too; libdecor handles those.
  static void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                           wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend* b = B(data);
    // libwayland passes null for a surface already destroyed on our side; the first test keeps
    // that from matching a null surface_.
    b->pointerOnUs_ = surface != nullptr && surface == b->surface_;
    if (!b->pointerOnUs_) return;
    // The pointer's image is undefined after each enter until the client sets it, and that request
    // needs this enter's serial.
    b->SetCursor(serial);
    // The enter event carries a position and no motion need follow, so it is queued as a move; a
    // click right after then has the right coordinates.
    PointerMovedTo(b, x, y);
  }
  static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    WaylandBackend* b = B(data);
    if (!b->pointerOnUs_ || surface != b->surface_) return;
    b->pointerOnUs_ = false;
    BackendEvent e;
    e.kind = BackendEvent::Kind::PointerLeftWindow;
    b->Push(e);
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend* b = B(data);
    if (!b->pointerOnUs_) return;
    PointerMovedTo(b, x, y);
  }
  // Stores the position because wl_pointer.button carries none and Button reads it back. An x of
  // -0.25 becomes -1, still outside, where truncation would give 0.
  static void PointerMovedTo(WaylandBackend* b, wl_fixed_t x, wl_fixed_t y) {
    b->pointerX_ = ToClient(x);
    b->pointerY_ = ToClient(y);
    BackendEvent e;
    e.kind = BackendEvent::Kind::MouseMove;
    e.x = b->pointerX_;
    e.y = b->pointerY_;
    e.shift = b->keys_.Shift();
    b->Push(e);
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                     std::uint32_t state) {
    WaylandBackend* b = B(data);
    BackendEvent e;
    // MapButton fills e.button as it tests. Clicks on the decorations stop at pointerOnUs_.
    if (!b->pointerOnUs_ || !MapButton(button, e.button)) return;
    e.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? BackendEvent::Kind::MouseDown
                                                      : BackendEvent::Kind::MouseUp;
    e.x = b->pointerX_;
    e.y = b->pointerY_;
    e.shift = b->keys_.Shift();
    b->Push(e);
  }
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  // Bound at most at version 5: nothing later is sent.
  static inline const wl_pointer_listener kPointer = [] {
    wl_pointer_listener l{};
    l.enter = PointerEnter;
    l.leave = PointerLeave;
    l.motion = Motion;
    l.button = Button;
    l.axis = Axis;
    l.frame = Frame;
    l.axis_source = AxisSource;
    l.axis_stop = AxisStop;
    l.axis_discrete = AxisDiscrete;
    return l;
  }();

  // wl_keyboard
  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) B(data)->keys_.SetKeymapFrom(fd, size);
    // The descriptor is the client's to close whatever the format, and SetKeymapFrom keeps only a
    // copy of the text.
    close(fd);
  }
  static void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    // After the focus has gone, the held key's release is not sent to this window, so nothing else
    // would end the repeat.
    B(data)->repeat_.Stop();
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    WaylandBackend* b = B(data);
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    // A key the keymap does not repeat leaves an earlier repeat running: with Down held, pressing
    // a non-repeating Shift does not stop Down. Press and Release compare raw evdev codes, so a
    // modifier change in between does not matter.
    if (down && b->keys_.Repeats(key)) b->repeat_.Press(key, WaylandBackend::NowNs());
    if (!down) b->repeat_.Release(key);
    b->PushKey(down ? BackendEvent::Kind::KeyDown : BackendEvent::Kind::KeyUp, b->keys_.Key(key));
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    B(data)->keys_.SetModifiers(depressed, latched, locked, group);
  }
  static void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    B(data)->repeat_.SetRate(rate, delay);
  }
  static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyboardEnter, KeyboardLeave,
                                                  Key,    Modifiers,     RepeatInfo};

  // libdecor
  static void DecorError(libdecor*, libdecor_error, const char* message) {
    // With no target set, the message is dropped.
    WaylandBackend* const b = DecorErrorTarget();
    if (!b) return;
    const std::string why = std::string("libdecor: ") + (message ? message : "an error");
    // Once the window is open the error ends the program; before that it is kept in decorError_,
    // where the first message stays and later ones are ignored.
    if (b->opened_) ExitForDisplayFailure(why);
    if (b->decorError_.empty()) b->decorError_ = why;
  }
  static void FrameConfigure(libdecor_frame*, libdecor_configuration* configuration, void* data) {
    B(data)->Configure(configuration);
  }
  static void FrameClose(libdecor_frame*, void* data) {
    // Closing is only requested: the event waits in the queue and the window stays as it is.
    BackendEvent e;
    e.kind = BackendEvent::Kind::CloseRequested;
    B(data)->Push(e);
  }
  static void FrameCommit(libdecor_frame*, void* data) {
    // libdecor asks for a commit when its own state waits for one, which can be before there is a
    // presenter.
    if (B(data)->presenter_) B(data)->presenter_->CommitWindowState();
  }
  static void DismissPopup(libdecor_frame*, const char*, void*) {}
};

namespace {
// Not const, since libdecor takes a plain pointer. It keeps that pointer, so the table has static
// storage; the members not set stay null.
libdecor_interface gDecorInterface = [] {
  libdecor_interface i{};
  i.error = WaylandBackend::Listeners::DecorError;
  return i;
}();
libdecor_frame_interface gFrameInterface = [] {
  libdecor_frame_interface i{};
  i.configure = WaylandBackend::Listeners::FrameConfigure;
  i.close = WaylandBackend::Listeners::FrameClose;
  i.commit = WaylandBackend::Listeners::FrameCommit;
  i.dismiss_popup = WaylandBackend::Listeners::DismissPopup;
  return i;
}();
}  // namespace

// libwayland stores the table's address without copying it, so what is returned here must outlive
// the proxies using it.
const wl_registry_listener* WaylandRegistryListener() {
  return &WaylandBackend::Listeners::kRegistry;
}

const wl_surface_listener* WaylandSurfaceListener() { return &WaylandBackend::Listeners::kSurface; }

libdecor_interface* WaylandDecorInterface() { return &gDecorInterface; }

libdecor_frame_interface* WaylandFrameInterface() { return &gFrameInterface; }

// One target serves the whole process: a later call replaces the earlier one. The backend is not
// owned, so the target must be reset before that backend is destroyed.
void SetDecorErrorTarget(WaylandBackend* backend) { gDecorErrorTarget = backend; }

WaylandBackend* DecorErrorTarget() { return gDecorErrorTarget; }
