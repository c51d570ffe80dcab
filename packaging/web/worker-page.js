// The page's side of the program on a thread of its own (program-worker.js):
// the canvas, its input written into memory the two share, and what the
// program put drawn into the canvas at each of the page's animation frames
// and whenever the program goes idle. Relies on index.html for fail() and
// for Module.onWindowShown.
"use strict";
(() => {
  const kWritten = 0, kTaken = 1, kHeld = 2, kLock = 3, kLeft = 4, kTop = 5, kRight = 6, kBottom = 7, kTracing = 8;
  const kEventSize = 6, kRingLength = 4096;

  const canvas = document.getElementById("window");
  const context = canvas && canvas.getContext("2d", { alpha: false });
  if (!context) {
    fail(canvas ? "orvandel: the browser gives the canvas no 2D context" : "orvandel: the page has no canvas with the id \"window\"");
    return;
  }
  if (!self.crossOriginIsolated) {
    fail("orvandel: the page is not cross-origin isolated, which the program's own thread needs");
    return;
  }
  const control = new Int32Array(new SharedArrayBuffer(16 * 4));
  const ring = new Int32Array(new SharedArrayBuffer(kRingLength * kEventSize * 4));
  let written = 0, idleTaken = -1, pixels = null, stride = 0, shown = false;

  // What the benches look at (bench/web_pacing.js): each put while `trace`
  // is an array, and each drawing into the canvas through `onPut`.
  let trace = null;
  const web = {
    canvas, held: 0, pointer: null, onPut: null,
    get trace() { return trace; },
    set trace(value) { trace = value; Atomics.store(control, kTracing, value ? 1 : 0); },
  };
  Module.web = web;

  const lock = () => { while (Atomics.compareExchange(control, kLock, 0, 1) !== 0) {} };
  const unlock = () => Atomics.store(control, kLock, 0);

  // Draws what the program put since the last time, if anything.
  const draw = () => {
    if (!pixels) return;
    lock();
    const left = control[kLeft], top = control[kTop], right = control[kRight], bottom = control[kBottom];
    let image = null;
    if (right > left && bottom > top) {
      image = new ImageData(right - left, bottom - top);
      const row = (right - left) * 4;
      for (let y = top; y < bottom; y++)
        image.data.set(pixels.subarray(y * stride + left * 4, y * stride + right * 4), (y - top) * row);
      control[kRight] = control[kLeft] = 0;
    }
    unlock();
    if (!image) return;
    if (web.onPut) web.onPut(image.data, left, top, image.width, image.height);
    context.putImageData(image, left, top);
    if (shown && !web.shownFrame) {
      web.shownFrame = true;
      performance.mark("first-frame");
    }
  };
  // Idle once the program sleeps having taken every event written and
  // everything it put is drawn.
  const noteIdle = () => {
    draw();
    if (idleTaken === written) document.body.dataset.program = "idle";
  };
  const everyFrame = () => {
    draw();
    requestAnimationFrame(everyFrame);
  };
  requestAnimationFrame(everyFrame);

  const push = event => {
    if (written - Atomics.load(control, kTaken) >= kRingLength) return;  // the program is far behind
    ring.set(event, (written % kRingLength) * kEventSize);
    Atomics.store(control, kWritten, ++written);
    Atomics.notify(control, kWritten);
    document.body.dataset.program = "busy";
  };
  const setHeld = held => { web.held = held; Atomics.store(control, kHeld, held); };

  // Kinds as BackendEvent::Kind numbers them.
  const kMove = 0, kDown = 1, kUp = 2, kLeave = 3, kKeyDown = 4, kKeyUp = 5;
  const buttons = { 0: 0, 2: 1, 1: 2 };  // DOM button to TMouseButton
  const place = e => {
    const r = canvas.getBoundingClientRect();
    return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
  };
  const pointer = kind => e => {
    const [x, y] = place(e);
    push([kind, x, y, buttons[e.button] ?? 0, 0, e.shiftKey ? 1 : 0]);
  };
  canvas.addEventListener("pointermove", pointer(kMove));
  canvas.addEventListener("pointerdown", e => {
    if (!(e.button in buttons)) return;
    canvas.focus({ preventScroll: true });
    // Like a desktop's implicit grab: the release comes here wherever it is.
    web.pointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (error) {}
    setHeld(web.held | (1 << buttons[e.button]));
    pointer(kDown)(e);
  });
  canvas.addEventListener("pointerup", e => {
    if (!(e.button in buttons)) return;
    setHeld(web.held & ~(1 << buttons[e.button]));
    pointer(kUp)(e);
  });
  window.addEventListener("blur", () => setHeld(0));
  document.addEventListener("visibilitychange", () => { if (document.hidden) setHeld(0); });
  canvas.addEventListener("pointerleave", () => push([kLeave, 0, 0, 0, 0, 0]));
  canvas.addEventListener("contextmenu", e => e.preventDefault());
  const keys = { Tab: 1, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, " ": 6, Enter: 7 };
  const key = kind => e => {
    const code = keys[e.key];
    if (!code || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();  // Tab stays in the window; arrows and Space do not scroll
    push([kind, 0, 0, 0, code, e.shiftKey ? 1 : 0]);
  };
  canvas.addEventListener("keydown", key(kKeyDown));
  canvas.addEventListener("keyup", key(kKeyUp));

  const worker = new Worker("program-worker.js");
  worker.onerror = e => {
    e.preventDefault();
    fail("orvandel: " + e.message);
  };
  worker.onmessage = ({ data }) => {
    switch (data.type) {
      case "start":
        performance.mark("program-start");
        break;
      case "size":
        document.title = data.title;
        canvas.width = data.width * data.scale;
        canvas.height = data.height * data.scale;
        canvas.style.width = data.width + "px";
        canvas.style.height = data.height + "px";
        stride = canvas.width * 4;
        pixels = new Uint8Array(data.pixels);
        break;
      case "show":
        draw();
        shown = data.shown;
        canvas.hidden = !shown;
        if (shown && Module.onWindowShown) Module.onWindowShown();
        break;
      case "put":
        if (trace) trace.push([data.at - performance.timeOrigin, data.x, data.y, data.width, data.height, data.took]);
        break;
      case "idle":
        idleTaken = data.taken;
        noteIdle();
        break;
      case "release":
        if (web.pointer !== null) {
          try { canvas.releasePointerCapture(web.pointer); } catch (error) {}
          web.pointer = null;
        }
        break;
      case "fail":
        fail(data.line);
        break;
      case "log":
        console.log(data.line);
        break;
      case "warn":
        console.warn(data.line);
        break;
    }
  };
  worker.postMessage({ control: control.buffer, events: ring.buffer, devicePixelRatio: window.devicePixelRatio || 1 });
})();
