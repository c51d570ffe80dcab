/*
 * Checks the scene's numbers without looking at the picture: the starting values, the arithmetic
 * of the two size tables, which row a ratio item and mode select, and what a reset clears. The
 * scene is shared by the whole program, so the tests that read it first build a HeadlessApp and
 * count on the starting row, outside "1 : 3", being in place again. The table check needs no app.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_app.h"

namespace {

TEST(SceneStart, IsOutsideOneToThreeAtItsStart) {
  HeadlessApp app;
  EXPECT_EQ(scene.rollMode, 1);
  EXPECT_EQ(app.form->ratiogroup->ItemIndex(), 2);
  EXPECT_EQ(scene.centreX, 305);
  EXPECT_EQ(scene.centreY, 305);
  EXPECT_EQ(scene.fixedRadius, 180);
  EXPECT_EQ(scene.rollRadius, 60);
  EXPECT_EQ(scene.spinFactor, 4);
  EXPECT_EQ(scene.orbitAngle, 0.0);
  EXPECT_EQ(scene.spinAngle, 0.0);
  EXPECT_EQ(scene.rotationCount, 0);
  EXPECT_EQ(app.form->rotationlabel->Caption(), "0");
  EXPECT_EQ(app.form->proctimelabel->Caption(), "");
  // At angle 0 the rolling centre lies left of the fixed one by both radii: 305 - (180 + 60) = 65.
  EXPECT_EQ(scene.rollX, 65);  // drawn once at creation
  EXPECT_EQ(scene.rollY, 305);
}

TEST(SceneTables, KeepTheirInvariants) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const SceneParams& out = outsideTable[i];
    const SceneParams& in = insideTable[i];
    // The rolling circle's far edge is 300 from the centre in every outside row, as in 180 + 2 *
    // 60.
    EXPECT_EQ(out.fixedRadius + 2 * out.rollRadius, 300);
    EXPECT_EQ(in.fixedRadius, 300);
    EXPECT_EQ(out.spinFactor, out.fixedRadius / out.rollRadius + 1);
    EXPECT_EQ(in.spinFactor, in.fixedRadius / in.rollRadius - 1);
    // Eight times the ratio must be whole, though the divisions above would drop a remainder: 8 *
    // 180 / 60 = 24.
    EXPECT_EQ(8 * out.fixedRadius % out.rollRadius, 0);
    EXPECT_EQ(8 * in.fixedRadius % in.rollRadius, 0);
  }
}

// Picking a ratio item with the mouse takes that row of the current mode's
// table; switching the mode takes the same row of the other table.
struct SizeRow {
  int fixedRadius;
  int rollRadius;
  int spinFactor;
};

// Failures are reported at these lines, so the caller's trace has to name the row.
void ExpectSizes(const SizeRow& row) {
  EXPECT_EQ(scene.fixedRadius, row.fixedRadius);
  EXPECT_EQ(scene.rollRadius, row.rollRadius);
  EXPECT_EQ(scene.spinFactor, row.spinFactor);
}

TEST(SceneSelection, RatioItemAndModeChooseTheTableEntry) {
  // Rows "1 : 1" to "1 : 4": fixed radius, rolling radius, turns per orbit.
  const SizeRow outside[4] = {{100, 100, 2}, {150, 75, 3}, {180, 60, 4}, {200, 50, 5}};
  const SizeRow inside[4] = {{300, 300, 0}, {300, 150, 1}, {300, 100, 2}, {300, 75, 3}};
  HeadlessApp app;
  TRadioGroup* group = app.form->ratiogroup;
  for (int mode : {1, 0}) {
    const SizeRow* rows = mode == 1 ? outside : inside;
    // The app starts on item 2 and each pass ends there, so every click changes the item.
    for (int item : {0, 3, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " item " << item);
      app.QueueRatioClick(item);
      app.Process();
      EXPECT_EQ(scene.rollMode, mode);
      EXPECT_EQ(group->ItemIndex(), item);
      ExpectSizes(rows[item]);
    }
    // Item 2 stays selected, so the mode alone takes the sizes from 180, 60, 4 to 300, 100, 2.
    app.Click(app.form->modebox);
    SCOPED_TRACE(testing::Message() << "switched from mode " << mode);
    EXPECT_EQ(scene.rollMode, mode == 1 ? 0 : 1);
    ExpectSizes((mode == 1 ? inside : outside)[group->ItemIndex()]);
  }
}

// No index the radio group can hold makes the selection read past a table.
TEST(SceneSelection, IndexOutsideTheTablesLeavesTheSizesAlone) {
  HeadlessApp app;
  app.form->ratiogroup->SetItemIndex(-1);  // no item selected
  ASSERT_EQ(app.form->ratiogroup->ItemIndex(), -1);
  SelectSceneParams();
  EXPECT_EQ(scene.fixedRadius, 180);
  EXPECT_EQ(scene.rollRadius, 60);
  EXPECT_EQ(scene.spinFactor, 4);
}

TEST(SceneReset, ZeroesAnglesAndCountOnly) {
  HeadlessApp app;
  scene.orbitAngle = 2.5;
  scene.spinAngle = 1.25;
  scene.rotationCount = 7;
  // The caption starts as "0", so without another text here the check after the reset would prove
  // nothing.
  app.form->rotationlabel->SetCaption("7");
  const SceneState before = scene;
  ResetScene();
  EXPECT_EQ(scene.orbitAngle, 0.0);
  EXPECT_EQ(scene.spinAngle, 0.0);
  EXPECT_EQ(scene.rotationCount, 0);
  EXPECT_EQ(app.form->rotationlabel->Caption(), "0");
  EXPECT_EQ(scene.rollMode, before.rollMode);
  EXPECT_EQ(scene.fixedRadius, before.fixedRadius);
  EXPECT_EQ(scene.rollX, before.rollX);
}

}  // namespace
