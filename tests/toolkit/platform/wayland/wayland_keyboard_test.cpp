// The keyboard through a compositor's keymap: the toolkit's key for each
// evdev key code, Shift from the modifier state, and which keys repeat. The
// keymap is xkbcommon's own "us" layout in its text form, as a compositor
// sends it.
#include "window/toolkit/platform/wayland/wayland_keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace {

std::string UsKeymap() {
  std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                               xkb_context_unref);
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
  if (!keymap) return {};
  char* text = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

// The modifier state with Shift held, as the compositor would send it.
std::uint32_t ShiftMask(const std::string& keymapText) {
  std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                               xkb_context_unref);
  std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
      xkb_keymap_new_from_string(context.get(), keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                 XKB_KEYMAP_COMPILE_NO_FLAGS),
      xkb_keymap_unref);
  return 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
}

class WaylandKeyboardUs : public testing::Test {
 protected:
  void SetUp() override {
    text_ = UsKeymap();
    ASSERT_FALSE(text_.empty()) << "xkbcommon has no \"us\" layout (xkb-data)";
    ASSERT_TRUE(keyboard_.SetKeymap(text_));
  }
  std::string text_;
  WaylandKeyboard keyboard_;
};

TEST_F(WaylandKeyboardUs, MapsTheToolkitsKeysWithAndWithoutShift) {
  struct Case {
    std::uint32_t evdev;
    KeyCode key;
  };
  const Case cases[] = {
      {KEY_TAB, KeyCode::Tab},       {KEY_LEFT, KeyCode::Left},   {KEY_RIGHT, KeyCode::Right},
      {KEY_UP, KeyCode::Up},         {KEY_DOWN, KeyCode::Down},   {KEY_SPACE, KeyCode::Space},
      {KEY_ENTER, KeyCode::Return},  {KEY_KPENTER, KeyCode::Return}, {KEY_A, KeyCode::Other},
      {KEY_LEFTSHIFT, KeyCode::Other}, {KEY_F1, KeyCode::Other},
  };
  for (bool shift : {false, true}) {
    keyboard_.SetModifiers(shift ? ShiftMask(text_) : 0, 0, 0, 0);
    EXPECT_EQ(keyboard_.Shift(), shift);
    // Shift+Tab's own symbol is ISO_Left_Tab; it is Tab with Shift.
    for (const Case& c : cases)
      EXPECT_EQ(keyboard_.Key(c.evdev), c.key) << "evdev key " << c.evdev << (shift ? " with Shift" : "");
  }
}

TEST_F(WaylandKeyboardUs, ArrowsRepeatAndShiftDoesNot) {
  EXPECT_TRUE(keyboard_.Repeats(KEY_DOWN));
  EXPECT_TRUE(keyboard_.Repeats(KEY_LEFT));
  EXPECT_FALSE(keyboard_.Repeats(KEY_LEFTSHIFT));
}

TEST(WaylandKeyboard, WithoutAKeymapOrWithAnUnreadableOneKnowsNoKey) {
  WaylandKeyboard keyboard;
  EXPECT_EQ(keyboard.Key(KEY_TAB), KeyCode::Other);
  EXPECT_FALSE(keyboard.Shift());
  EXPECT_FALSE(keyboard.SetKeymap("xkb_keymap { not a keymap"));
  EXPECT_FALSE(keyboard.HasKeymap());
  EXPECT_EQ(keyboard.Key(KEY_DOWN), KeyCode::Other);
}

}  // namespace
