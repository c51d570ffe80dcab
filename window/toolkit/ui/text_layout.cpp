/*
 * Works out where text starts for each alignment in a box.
 */
#include "window/toolkit/ui/text_layout.h"

int AlignedTextX(const TCanvas& canvas, std::string_view text, TAlignment alignment,
                 const TRect& box) {
  const int width = canvas.TextWidth(text);
  switch (alignment) {
    case taCenter:
      // Text 40 wide in a box from 0 to 100 starts at 30.
      return box.left + (box.Width() - width) / 2;
    case taRightJustify:
      return box.right - width;
    case taLeftJustify:
      break;
  }
  return box.left;
}
