// The layers hold in the tree, and the check that says so can fail.
#include "tests/layering/include_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the check on the real sources, whose root comes in through the ORVANDEL_SOURCE_DIR macro. A
// forbidden include anywhere in the scanned folders fails this test.
TEST(IncludeLayers, HoldInTheWholeTree) {
  const auto violations = layering::CheckTree(ORVANDEL_SOURCE_DIR);
  // ADD_FAILURE doesn't stop the test, so one run lists every violation with its file, line and
  // rule.
  for (const auto& v : violations) ADD_FAILURE() << layering::Describe(v);
  EXPECT_TRUE(violations.empty());
}

// Feeds CheckFile one small made-up source per case, so none of the paths in the table has to
// exist. The allowed rows matter as much as the refused ones: without them, a check that refused
// everything would pass.
TEST(IncludeLayers, EachRuleCatchesItsBreak) {
  struct Case {
    const char* file;
    const char* include;  // as written after #include
    bool allowed;
  };
  // The path alone picks the layer, so a new rule needs a row with a file from the layer it
  // governs. For example, the last row shows that timer/ is barred from platform folders just as
  // the program is.
  const Case cases[] = {
      // graphics: standard C++ and itself
      {"window/toolkit/graphics/canvas.cpp", "\"window/toolkit/graphics/raster.h\"", true},
      {"window/toolkit/graphics/canvas.cpp", "<vector>", true},
      {"window/toolkit/graphics/canvas.cpp", "\"window/toolkit/ui/control.h\"", false},
      {"window/toolkit/graphics/canvas.cpp", "\"window/toolkit/platform/backend.h\"", false},
      {"window/toolkit/graphics/canvas.cpp", "\"window/toolkit/platform/sdl/sdl_backend.h\"", false},
      {"window/toolkit/graphics/canvas.cpp", "<ft2build.h>", false},
      {"window/toolkit/graphics/canvas.cpp", "\"scene/scene_state.h\"", false},
      // ui: graphics, itself and the seams
      {"window/toolkit/ui/form.cpp", "\"window/toolkit/platform/backend.h\"", true},
      {"window/toolkit/ui/form.cpp", "\"window/toolkit/graphics/raster.h\"", true},
      {"window/toolkit/ui/form.cpp", "\"window/toolkit/platform/headless/headless_backend.h\"", false},
      {"window/toolkit/ui/form.cpp", "<SDL.h>", false},
      {"window/toolkit/ui/form.cpp", "<unistd.h>", false},
      // seam headers
      {"window/toolkit/platform/backend.h", "\"window/toolkit/graphics/types.h\"", true},
      {"window/toolkit/platform/backend.h", "\"window/toolkit/ui/form.h\"", false},
      {"window/toolkit/platform/backend.h", "<windows.h>", false},
      // platform folders: their own, the seams, graphics, the system
      {"window/toolkit/platform/x11/x11_display.cpp", "<X11/Xlib.h>", true},
      {"window/toolkit/platform/x11/x11_display.cpp", "\"window/toolkit/platform/x11/x11_display.h\"", true},
      {"window/toolkit/platform/x11/x11_display.cpp", "\"window/toolkit/platform/display_failure.h\"", true},
      {"window/toolkit/platform/x11/x11_display.cpp", "\"window/toolkit/platform/sdl/sdl_backend.h\"", false},
      {"window/toolkit/platform/win32/win32_backend.cpp", "\"window/toolkit/ui/form.h\"", false},
      {"window/toolkit/platform/web/web_backend.cpp", "<emscripten.h>", true},
      {"window/toolkit/platform/web/web_backend.cpp", "\"window/toolkit/graphics/pixel_repeat.h\"", true},
      {"window/toolkit/platform/web/web_backend.cpp", "\"window/toolkit/platform/sdl/sdl_backend.h\"", false},
      {"window/toolkit/platform/web/web_baked_font_engine.cpp", "\"window/toolkit/ui/form.h\"", false},
      // the program
      {"window/Unit1.cpp", "\"window/toolkit/ui/form.h\"", true},
      {"Project1.cpp", "\"window/toolkit/platform/platform_backend.h\"", true},
      {"Project1.cpp", "\"window/toolkit/platform/sdl/sdl_backend.h\"", false},
      {"animation/animation_loop.cpp", "<SDL.h>", false},
      {"animation/animation_loop.cpp", "<emscripten.h>", false},
      {"window/toolkit/ui/application.cpp", "<emscripten/html5.h>", false},
      {"Project1.cpp", "\"window/toolkit/platform/web/web_backend.h\"", false},
      {"scene/frame_renderer.cpp", "<X11/Xlib.h>", false},
      {"window/Unit1.cpp", "<windows.h>", false},
      {"timer/timer_unit.cpp", "\"window/toolkit/platform/posix/posix_tick_count.h\"", false},
  };
  for (const Case& c : cases) {
    // The include text brings its own quotes or angle brackets, which is how each case chooses
    // between the rules for quoted and for angled names.
    const std::string text = "// a file\n#include " + std::string(c.include) + "\n";
    const auto v = layering::CheckFile(c.file, text);
    // The table says only whether the include is allowed, not which rule refuses it. On a mismatch
    // the message adds the rule that fired, and v[0] is read only when there is a violation.
    EXPECT_EQ(v.empty(), c.allowed) << c.file << " including " << c.include
                                    << (v.empty() ? "" : ": " + layering::Describe(v[0]));
  }
}

TEST(IncludeLayers, NamesFileAndLine) {
  const auto v = layering::CheckFile("window/toolkit/graphics/raster.cpp",
                                     "#include <vector>\n\n  #  include \"window/toolkit/ui/form.h\"\n");
  // Must be an ASSERT: the next statement reads v[0], which doesn't exist if nothing was found.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(layering::Describe(v[0]),
            "window/toolkit/graphics/raster.cpp:3: includes \"window/toolkit/ui/form.h\": "
            "graphics knows nothing of ui");
}

}  // namespace
