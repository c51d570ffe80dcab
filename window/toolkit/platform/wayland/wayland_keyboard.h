#pragma once
// The keyboard of a Wayland seat through xkbcommon: the compositor's keymap
// (wl_keyboard.keymap) and modifier state (wl_keyboard.modifiers), and the
// toolkit's keys (backend.h's KeyCode) for the evdev key codes that
// wl_keyboard.key sends.

#include <cstdint>
#include <string>

#include "window/toolkit/platform/backend.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class WaylandKeyboard {
 public:
  WaylandKeyboard();
  ~WaylandKeyboard();
  WaylandKeyboard(const WaylandKeyboard&) = delete;
  WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

  // The keymap in xkb's text form; false, keeping the keymap there was,
  // when xkbcommon cannot read it.
  bool SetKeymap(const std::string& text);
  // The same from the descriptor wl_keyboard.keymap sends (format
  // xkb_v1), which the caller closes.
  bool SetKeymapFrom(int fd, std::uint32_t size);
  bool HasKeymap() const { return state_ != nullptr; }
  // wl_keyboard.modifiers.
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The toolkit's key for an evdev key code: its symbol without modifiers
  // (Shift+Tab is Tab, with Shift); KeyCode::Other for any other key and
  // without a keymap.
  KeyCode Key(std::uint32_t evdevKey) const;
  // Whether Shift is in effect.
  bool Shift() const;
  // Whether the keymap has the key repeat while held.
  bool Repeats(std::uint32_t evdevKey) const;

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};
