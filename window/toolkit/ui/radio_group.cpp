/*
 * Draws a framed group of radio items and keeps one selection for it. ItemRect is the single
 * source of the row layout: Paint draws by it and ItemAt uses it to find the item under the mouse.
 * Mouse and arrow keys both end in SelectByUser, which raises OnClick, while SetItemIndex changes
 * the same index silently. An index of -1 means that nothing is selected or pressed.
 */
#include "window/toolkit/ui/radio_group.h"

#include <array>

#include "window/toolkit/ui/classic_look.h"

namespace {

// The classic 12 x 12 radio button: dark edges top-left, light bottom-right.
constexpr std::array<const char*, 12> kRadioGlyph = {
    "....gggg....",  //
    "..ggkkkkgg..",  //
    ".gkkwwwwkkh.",  //
    ".gkwwwwwwfh.",  //
    "gkwwwwwwwwfh",  //
    "gkwwwwwwwwfh",  //
    "gkwwwwwwwwfh",  //
    "gkwwwwwwwwfh",  //
    ".gkwwwwwwfh.",  //
    ".hffwwwwffh.",  //
    "..hhffffhh..",  //
    "....hhhh....",  //
};
constexpr std::array<const char*, 4> kRadioDot = {".dd.", "dddd", "dddd", ".dd."};
constexpr int kGlyphSize = 12;

// The colour a letter of the glyph stands for; false for '.', left as it is.
bool GlyphColour(char letter, TColor& colour) {
  switch (letter) {
    case 'g': colour = clBtnShadow; return true;
    case 'k': colour = cl3DDkShadow; return true;
    case 'w': colour = clWindow; return true;
    case 'f': colour = cl3DLight; return true;
    case 'h': colour = clBtnHighlight; return true;
    default: return false;
  }
}

// Draws the glyph one pixel at a time through the brush, so the caller's brush is saved and put
// back at the end.
void DrawGlyph(TCanvas& canvas, int left, int top, bool checked) {
  const TBrush saved = canvas.Brush;
  auto put = [&](int x, int y, TColor c) {
    canvas.Brush = {c, bsSolid};
    canvas.FillRect({x, y, x + 1, y + 1});
  };
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      TColor colour;
      if (GlyphColour(kRadioGlyph[y][x], colour)) put(left + x, top + y, colour);
    }
  }
  if (checked) {
    // The offset of 4 centres the 4 x 4 dot in the 12 x 12 glyph.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (kRadioDot[y][x] == 'd') put(left + 4 + x, top + 4 + y, clWindowText);
  }
  canvas.Brush = saved;
}

}  // namespace

void TRadioGroup::SetItemIndex(int index) {
  // An index outside the list clears the selection instead of being refused.
  if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Invalidate();
}

int TRadioGroup::CaptionHeight() const { return FontMetrics(Font).height; }

// Shares the height below the caption equally and splits the leftover pixels above and below. With
// a caption height of 13, Height 107 and three items, top is 14, area 89, rowHeight 29 and margin
// 1, so the rows start at 15, 44 and 73. An index outside the list gives an empty rectangle.
TRect TRadioGroup::ItemRect(int i) const {
  const int n = static_cast<int>(Items.size());
  if (n == 0 || i < 0 || i >= n) return {};
  const int top = CaptionHeight() + 1;
  const int area = Height - top - 4;
  const int rowHeight = area / n;
  const int margin = (area - rowHeight * n) / 2;
  return TRect::FromSize(8, top + margin + i * rowHeight, Width - 16, rowHeight);
}

int TRadioGroup::ItemAt(int x, int y) const {
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (ItemRect(i).Contains(x, y)) return i;
  return -1;
}

// Choosing the item already selected raises no OnClick. The index is stored before the call, so
// the handler sees the new selection.
void TRadioGroup::SelectByUser(int index) {
  if (index < 0 || index >= static_cast<int>(Items.size()) || index == itemIndex_) return;
  itemIndex_ = index;
  Invalidate();
  if (OnClick) OnClick(this);
}

void TRadioGroup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) pressedItem_ = ItemAt(x, y);
  TControl::MouseDown(button, shift, x, y);
}

void TRadioGroup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    const int pressed = pressedItem_;
    // Cleared before SelectByUser, so a handler run from there finds no press pending.
    pressedItem_ = -1;
    if (pressed >= 0 && ItemAt(x, y) == pressed) SelectByUser(pressed);
  }
  TControl::MouseUp(button, shift, x, y);
}

void TRadioGroup::KeyDown(KeyCode key, TShiftState) {
  const int n = static_cast<int>(Items.size());
  if (n == 0) return;
  // With no selection the keys count from item 0, so Down goes to item 1 and Up to the last item.
  // Adding n keeps the remainder from going negative: from item 0 of three, (0 + 3 - 1) % 3 is 2.
  const int from = itemIndex_ < 0 ? 0 : itemIndex_;
  if (key == KeyCode::Down || key == KeyCode::Right) SelectByUser((from + 1) % n);
  if (key == KeyCode::Up || key == KeyCode::Left) SelectByUser((from + n - 1) % n);
}

void TRadioGroup::Paint(TCanvas& canvas) {
  canvas.Font = Font;
  const int th = CaptionHeight();
  canvas.Brush = {Color(), bsSolid};
  canvas.FillRect({0, 0, Width, Height});
  // etched frame: a sunken ring with a raised one inside it
  const TRect frame{0, th / 2, Width, Height};
  // The frame starts at half the caption height, so its top edge runs behind the middle of the
  // caption.
  DrawFrameRing(canvas, frame, clBtnShadow, clBtnHighlight);
  DrawFrameRing(canvas, frame.Inflate(-1), clBtnHighlight, clBtnShadow);
  if (!Caption.empty()) {
    const int tw = canvas.TextWidth(Caption);
    // Opens a gap in the frame's top edge, reaching 2 pixels past the text on each side.
    canvas.FillRect({6, 0, 8 + tw + 2, th});
    canvas.TextOut(8, 0, Caption);
  }
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    const TRect row = ItemRect(i);
    DrawGlyph(canvas, row.left, row.top + (row.Height() - kGlyphSize) / 2, i == itemIndex_);
    const int textX = row.left + kGlyphSize + 5;
    const int textY = row.top + (row.Height() - th) / 2;
    canvas.TextOut(textX, textY, Items[i]);
    // Without a selection the focus mark goes on the first item, the one KeyDown counts from.
    if (Focused() && i == (itemIndex_ < 0 ? 0 : itemIndex_)) {
      DrawFocusRect(canvas,
                    {textX - 2, textY - 1, textX + canvas.TextWidth(Items[i]) + 2, textY + th + 1});
    }
  }
}
