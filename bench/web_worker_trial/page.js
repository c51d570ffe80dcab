// The same frame loop two ways, each returning the frames' start times and
// drawing times: runOnPage(n) on the page's thread, returning to the
// browser through a MessageChannel message after each put and at least
// every millisecond as the program's wait does; runInWorker(n) in a worker.
"use strict";
const context = document.getElementById("area").getContext("2d");

function put(pixels, [x, y, w, h]) {
  const bytes = new Uint8ClampedArray(w * h * 4);
  const words = new Uint32Array(bytes.buffer);
  for (let row = 0; row < h; row++)
    words.set(pixels.subarray((y + row) * kSide + x, (y + row) * kSide + x + w), row * w);
  context.putImageData(new ImageData(bytes, w, h), x, y);
}

window.runOnPage = async frames => {
  const pixels = new Uint32Array(kSide * kSide);
  const work = makeFrameWork(pixels);
  const channel = new MessageChannel();
  let wake = null;
  channel.port1.onmessage = () => wake();
  const toBrowser = () => new Promise(resolve => { wake = resolve; channel.port2.postMessage(0); });
  const starts = [], draws = [];
  for (let f = 0; f < frames; f++) {
    const t0 = performance.now();
    starts.push(t0);
    const rect = work();
    draws.push(performance.now() - t0);
    put(pixels, rect);
    await toBrowser();
    let last = performance.now();
    while (performance.now() - t0 <= 10) {
      if (performance.now() - last >= 1) {
        await toBrowser();
        last = performance.now();
      }
    }
  }
  return { starts, draws, puts: frames };
};

window.runInWorker = frames => new Promise(done => {
  const pixels = new SharedArrayBuffer(kSide * kSide * 4), control = new SharedArrayBuffer(20);
  const view = new Uint32Array(pixels), shared = new Int32Array(control);
  const worker = new Worker("worker.js");
  let seen = 0, puts = 0, finished = false;
  const show = () => {
    const n = Atomics.load(shared, 0);
    if (n !== seen) {
      seen = n;
      put(view, [shared[1], shared[2], shared[3], shared[4]]);
      puts++;
    }
    if (!finished) requestAnimationFrame(show);
  };
  requestAnimationFrame(show);
  worker.onmessage = e => {
    finished = true;
    worker.terminate();
    done({ starts: [...e.data.starts], draws: [...e.data.draws], puts });
  };
  worker.postMessage({ pixels, control, frames });
});
