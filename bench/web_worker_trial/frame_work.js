// A frame's memory work, about as much as the program's outside "1 : 3"
// frame: the last 125 x 125 rectangle of a 611 x 611 picture filled white,
// a circle's outline inked, and the 127 x 127 rectangle round both copied
// into the window's pixels. Returns that rectangle as [x, y, w, h].
"use strict";
const kSide = 611;

function makeFrameWork(windowPixels) {
  const picture = new Uint32Array(kSide * kSide).fill(0xffffffff);
  let step = 0;
  return () => {
    step = (step + 1) % 400;
    const x0 = 100 + step, y0 = 200;
    for (let y = y0; y < y0 + 125; y++) picture.fill(0xffffffff, y * kSide + x0, y * kSide + x0 + 125);
    for (let i = 0; i < 800; i++) {
      const t = (i / 800) * 2 * Math.PI;
      const x = Math.round(x0 + 62 + 60 * Math.cos(t)), y = Math.round(y0 + 62 + 60 * Math.sin(t));
      picture[y * kSide + x] = 0;
    }
    for (let y = y0; y < y0 + 127; y++)
      windowPixels.set(picture.subarray(y * kSide + x0, y * kSide + x0 + 127), y * kSide + x0);
    return [x0, y0, 127, 127];
  };
}
