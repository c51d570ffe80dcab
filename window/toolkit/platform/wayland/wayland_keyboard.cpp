// WaylandKeyboard (wayland_keyboard.h) on xkbcommon.

#include "window/toolkit/platform/wayland/wayland_keyboard.h"

#include <sys/mman.h>
#include <xkbcommon/xkbcommon.h>

#include "window/toolkit/platform/key_map.h"

namespace {

// Turns evdev key codes into the toolkit's keys through a compiled xkb keymap and a modifier state
// built from it. SetKeymapFrom copies the text out of the descriptor and hands it to SetKeymap,
// which replaces keymap_ and state_ together. Until that has succeeded once, key lookups give
// Other, the queries give false and modifier updates are dropped.
constexpr KeyBinding kXkbKeys[] = {
    {XKB_KEY_Tab, KeyCode::Tab},       {XKB_KEY_ISO_Left_Tab, KeyCode::Tab},
    {XKB_KEY_Left, KeyCode::Left},     {XKB_KEY_Right, KeyCode::Right},
    {XKB_KEY_Up, KeyCode::Up},         {XKB_KEY_Down, KeyCode::Down},
    {XKB_KEY_space, KeyCode::Space},   {XKB_KEY_Return, KeyCode::Return},
    {XKB_KEY_KP_Enter, KeyCode::Return},
};

// xkb's key codes are evdev's plus 8.
constexpr std::uint32_t kEvdevToXkb = 8;

}  // namespace

WaylandKeyboard::WaylandKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

WaylandKeyboard::~WaylandKeyboard() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

bool WaylandKeyboard::SetKeymap(const std::string& text) {
  if (!context_) return false;
  xkb_keymap* keymap = xkb_keymap_new_from_string(context_, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (!keymap) return false;
  // Both new objects exist before the old pair is released, so a failure leaves the working keymap
  // in place. The new state starts with no modifiers set.
  xkb_state* state = xkb_state_new(keymap);
  if (!state) {
    xkb_keymap_unref(keymap);
    return false;
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = state;
  return true;
}

bool WaylandKeyboard::SetKeymapFrom(int fd, std::uint32_t size) {
  if (size == 0) return false;
  void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return false;
  // The text ends with a NUL within size.
  const char* text = static_cast<const char*>(at);
  std::string copy(text, size);
  munmap(at, size);
  // Bytes after the first NUL are padding; without a NUL the whole size is taken as text.
  if (const auto end = copy.find('\0'); end != std::string::npos) copy.resize(end);
  return SetKeymap(copy);
}

void WaylandKeyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                   std::uint32_t locked, std::uint32_t group) {
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

KeyCode WaylandKeyboard::Key(std::uint32_t evdevKey) const {
  if (!state_) return KeyCode::Other;
  const xkb_keycode_t code = evdevKey + kEvdevToXkb;
  // The layout follows the active group, while level 0 below ignores Shift. Tab is evdev 15, so
  // xkb code 23, and stays XKB_KEY_Tab with Shift held.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
  if (layout == XKB_LAYOUT_INVALID) return KeyCode::Other;
  const xkb_keysym_t* syms = nullptr;
  if (xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &syms) < 1) return KeyCode::Other;
  return MapKey(kXkbKeys, syms[0]);
}

bool WaylandKeyboard::Shift() const {
  // xkbcommon answers -1 for a modifier the keymap does not have, hence the comparison with 0.
  return state_ && xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool WaylandKeyboard::Repeats(std::uint32_t evdevKey) const {
  return keymap_ && xkb_keymap_key_repeats(keymap_, evdevKey + kEvdevToXkb) != 0;
}
