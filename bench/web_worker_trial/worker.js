// The frame loop in a worker: nothing else runs on its thread, so it spins
// to each frame's end without returning to the browser. Each frame's
// rectangle goes to the page through shared memory; the page puts the
// latest at each of its animation frames.
"use strict";
importScripts("frame_work.js");

onmessage = e => {
  const { pixels, control, frames } = e.data;
  const shared = new Int32Array(control);  // [frames done, x, y, w, h]
  const work = makeFrameWork(new Uint32Array(pixels));
  const starts = new Float64Array(frames), draws = new Float64Array(frames);
  for (let f = 0; f < frames; f++) {
    const t0 = performance.now();
    starts[f] = t0;
    const [x, y, w, h] = work();
    draws[f] = performance.now() - t0;
    shared[1] = x, shared[2] = y, shared[3] = w, shared[4] = h;
    Atomics.add(shared, 0, 1);
    while (performance.now() - t0 <= 10) {}
  }
  postMessage({ starts, draws });
};
