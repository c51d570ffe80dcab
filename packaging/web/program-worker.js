// The program on a thread of its own, which the page's work does not hold
// up: started by worker-page.js, which owns the canvas and its input. The
// two share memory (so the page must be cross-origin isolated):
//   control  Int32Array: events written and taken, the held buttons, a lock
//            over the pixels and the rectangle put since the page last drew
//   events   a ring of events, six numbers each, as the backend takes them
//   pixels   the canvas's RGBA bytes, made when the window is sized
// The program's waits block here: a wait for input sleeps until the page
// writes an event; the frame loop's polls have nothing to return to.
"use strict";

// The slots of `control`; worker-page.js numbers them the same.
const kWritten = 0, kTaken = 1, kHeld = 2, kLock = 3, kLeft = 4, kTop = 5, kRight = 6, kBottom = 7, kTracing = 8;
const kEventSize = 6;

self.onmessage = ({ data }) => {
  self.onmessage = null;
  const control = new Int32Array(data.control);
  const ring = new Int32Array(data.events);
  const ringLength = ring.length / kEventSize;
  const post = message => self.postMessage(message);
  let taken = 0;
  let pixels = null, stride = 0;

  const lock = () => { while (Atomics.compareExchange(control, kLock, 0, 1) !== 0) {} };
  const unlock = () => Atomics.store(control, kLock, 0);

  const host = {
    openCanvas: () => 0,
    devicePixelRatio: () => data.devicePixelRatio,
    sizeCanvas: (title, width, height, scale) => {
      stride = width * scale * 4;
      pixels = new Uint8Array(new SharedArrayBuffer(stride * height * scale));
      post({ type: "size", title, width, height, scale, pixels: pixels.buffer });
    },
    showCanvas: shown => post({ type: "show", shown: !!shown }),
    // Into the shared pixels, the rectangle added to what the page has yet
    // to draw.
    putPixels: (bytes, x, y, width, height) => {
      const start = performance.now();
      lock();
      for (let row = 0; row < height; row++)
        pixels.set(bytes.subarray(row * width * 4, (row + 1) * width * 4), (y + row) * stride + x * 4);
      if (control[kRight] <= control[kLeft]) {
        control[kLeft] = x; control[kTop] = y; control[kRight] = x + width; control[kBottom] = y + height;
      } else {
        control[kLeft] = Math.min(control[kLeft], x);
        control[kTop] = Math.min(control[kTop], y);
        control[kRight] = Math.max(control[kRight], x + width);
        control[kBottom] = Math.max(control[kBottom], y + height);
      }
      unlock();
      // For the benches: each put, on the page's clock.
      if (Atomics.load(control, kTracing))
        post({ type: "put", at: performance.timeOrigin + start, x, y, width, height, took: performance.now() - start });
    },
    takeEvent: () => {
      if (taken === Atomics.load(control, kWritten)) return null;
      const at = (taken % ringLength) * kEventSize;
      const event = Array.from(ring.subarray(at, at + kEventSize));
      Atomics.store(control, kTaken, ++taken);
      return event;
    },
    eventsPending: () => Atomics.load(control, kWritten) - taken,
    heldButtons: () => Atomics.load(control, kHeld),
    releasePointer: () => post({ type: "release" }),
    sleepUntilInput: () => {
      post({ type: "idle", taken });
      while (Atomics.load(control, kWritten) === taken) Atomics.wait(control, kWritten, taken);
    },
    fail: line => post({ type: "fail", line }),
  };

  self.Module = {
    webHost: host,
    preRun: () => post({ type: "start" }),
    print: line => post({ type: "log", line }),
    printErr: line => post({ type: "warn", line }),
    onAbort: what => host.fail("orvandel: stopped: " + what),
  };
  importScripts("orvandel.js");
};
