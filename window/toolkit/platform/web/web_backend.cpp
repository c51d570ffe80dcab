// The canvas behind backend.h in a browser. Relies on the page (index.html)
// for a <canvas id="window"> and on Asyncify for the waits: the program's
// loops run on the page's one thread, which must return to the browser for
// any input to arrive and for anything drawn to show.
#include "window/toolkit/platform/web/web_backend.h"

#include <emscripten.h>

#include <string>

#include "window/toolkit/graphics/pixel_repeat.h"
#include "window/toolkit/platform/display_scale.h"

namespace {

// The longest the frame loop's wait goes without returning to the browser.
constexpr double kQuietYieldMs = 1.0;

// The page's side. Events wait in a queue of the page's, taken one at a
// time; a pending sleep (a wait for input or a yield) is woken by the next
// input at once, so that a release reaches the frame loop without delay.
EM_JS(int, web_open_canvas, (), {
  const canvas = document.getElementById("window");
  const context = canvas && canvas.getContext("2d", {alpha: false});
  if (!context) return canvas ? 2 : 1;
  // held: the buttons down on the canvas, as bits 1 << TMouseButton; the
  // page loses them with its focus, since their releases then go elsewhere.
  // focusAtEnds: [first, last], whether the program's focus is on the first
  // or the last control of its tab order.
  const web = {canvas, context, events: [], wake: null, scale: 1, pointer: null, held: 0,
               focusAtEnds: [false, false]};
  Module.web = web;
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const wake = web.wake;
    if (!wake || !wake.yielding) return;  // woken by input already
    web.wake = null;
    wake();
  };
  web.yieldNow = wake => {
    wake.yielding = true;
    web.wake = wake;
    channel.port2.postMessage(0);
  };
  const wakeProgram = () => {
    const wake = web.wake;
    web.wake = null;
    if (wake) wake();
  };
  const push = event => {
    web.events.push(event);
    wakeProgram();
  };
  // Kinds as BackendEvent::Kind numbers them.
  const kMove = 0, kDown = 1, kUp = 2, kLeft = 3, kKeyDown = 4, kKeyUp = 5, kTabbedInto = 9;
  const buttons = {0: 0, 2: 1, 1: 2};  // DOM button to TMouseButton
  const place = e => {
    const r = canvas.getBoundingClientRect();
    return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
  };
  const pointer = kind => e => {
    const [x, y] = place(e);
    const button = buttons[e.button] ?? 0;
    push([kind, x, y, button, 0, e.shiftKey ? 1 : 0]);
  };
  canvas.addEventListener("pointermove", pointer(kMove));
  canvas.addEventListener("pointerdown", e => {
    if (!(e.button in buttons)) return;
    web.focusByPointer = true;
    canvas.focus({preventScroll: true});
    web.focusByPointer = false;
    // Like a desktop's implicit grab: the release comes here wherever it is.
    web.pointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (error) {}
    web.held |= 1 << buttons[e.button];
    pointer(kDown)(e);
  });
  canvas.addEventListener("pointerup", e => {
    if (!(e.button in buttons)) return;
    web.held &= ~(1 << buttons[e.button]);
    pointer(kUp)(e);
  });
  const lose = () => { web.held = 0; };
  // A pointer the browser takes away (a touch turned into a gesture of its
  // own, a pen out of range) ends with no release: the program, woken if
  // it waits, finds the button no longer held, as it finds a release that
  // never came on the desktop.
  canvas.addEventListener("pointercancel", () => {
    lose();
    wakeProgram();
  });
  window.addEventListener("blur", lose);
  document.addEventListener("visibilitychange", () => { if (document.hidden) lose(); });
  canvas.addEventListener("pointerleave", () => push([kLeft, 0, 0, 0, 0, 0]));
  canvas.addEventListener("contextmenu", e => e.preventDefault());
  // Keys as KeyCode numbers them.
  const keys = {Tab: 1, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, " ": 6, Enter: 7};
  const key = kind => e => {
    const code = keys[e.key];
    if (!code || e.altKey || e.ctrlKey || e.metaKey) return;
    // Past either end of the window's controls, Tab is the page's: the
    // keyboard must be able to leave the canvas.
    if (kind === kKeyDown && e.key === "Tab" && web.focusAtEnds[e.shiftKey ? 0 : 1]) return;
    e.preventDefault();  // Tab stays in the window; arrows and Space do not scroll
    push([kind, 0, 0, 0, code, e.shiftKey ? 1 : 0]);
  };
  // Tab from an element before the canvas enters it at the first control,
  // Shift+Tab from one after it at the last, as in any page; a click, or
  // focus from nowhere in the page, leaves the program's focus as it was.
  // Only focus from the keyboard shows as :focus-visible.
  canvas.addEventListener("focus", e => {
    const from = e.relatedTarget;
    if (web.focusByPointer || !from || !canvas.matches(":focus-visible")) return;
    const fromBefore = from.compareDocumentPosition(canvas) & Node.DOCUMENT_POSITION_FOLLOWING;
    push([kTabbedInto, 0, 0, 0, 0, fromBefore ? 0 : 1]);
  });
  canvas.addEventListener("keydown", key(kKeyDown));
  canvas.addEventListener("keyup", key(kKeyUp));
  return 0;
});

EM_JS(double, web_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

EM_JS(void, web_size_canvas, (const char* title, int width, int height, int scale), {
  const web = Module.web;
  document.title = UTF8ToString(title);
  web.scale = scale;
  web.canvas.width = width * scale;
  web.canvas.height = height * scale;
  web.canvas.style.width = width + "px";
  web.canvas.style.height = height + "px";
});

// Where the window's pixels are (0x00RRGGBB words, rows packed), for the
// page to compare with what the canvas shows; none once the window is gone.
EM_JS(void, web_note_pixels, (const void* pixels, int width, int height), {
  Module.web.pixels = pixels ? {address: pixels, width, height} : null;
});

EM_JS(void, web_show_canvas, (int shown), {
  Module.web.canvas.hidden = !shown;
  if (shown && Module.onWindowShown) Module.onWindowShown();
});

// Marks the first frame the page shows ("first-frame", for measuring the
// start); while web.trace is an array (bench/web_pacing.js sets one) each
// put is noted there as its start, rectangle and duration in ms, and
// web.onPut, when set, sees each put's pixels before the canvas takes them.
EM_JS(void, web_put_pixels, (const void* rgba, int x, int y, int width, int height), {
  const web = Module.web;
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  if (web.onPut) web.onPut(bytes, x, y, width, height);
  const start = web.trace ? performance.now() : 0;
  web.context.putImageData(new ImageData(bytes, width, height), x, y);
  if (web.trace) web.trace.push([start, x, y, width, height, performance.now() - start]);
  if (!web.shownFrame && !web.canvas.hidden) {
    web.shownFrame = true;
    performance.mark("first-frame");
  }
});

EM_JS(int, web_take_event, (int* out), {
  const event = Module.web.events.shift();
  if (!event) return 0;
  for (let i = 0; i < event.length; i++) HEAP32[(out >> 2) + i] = event[i];
  return 1;
});

EM_JS(int, web_events_pending, (), { return Module.web.events.length; });

EM_JS(int, web_held_buttons, (), { return Module.web.held; });

EM_JS(void, web_note_focus_at_ends, (int first, int last), {
  Module.web.focusAtEnds = [first !== 0, last !== 0];
});

EM_JS(void, web_release_pointer, (), {
  const web = Module.web;
  if (web.pointer === null) return;
  try { web.canvas.releasePointerCapture(web.pointer); } catch (error) {}
  web.pointer = null;
});

// The two sleeps: they return to the browser and come back when woken.
EM_JS(void, web_sleep_until_input, (), {
  return Asyncify.handleSleep(wake => {
    const web = Module.web;
    if (document.body) document.body.dataset.program = "idle";
    const woken = () => {
      if (document.body) document.body.dataset.program = "busy";
      wake();
    };
    if (web.events.length) woken(); else web.wake = woken;
  });
});

EM_JS(void, web_yield, (), {
  return Asyncify.handleSleep(wake => Module.web.yieldNow(wake));
});

// 0x00RRGGBB words to the canvas's R, G, B, A bytes, read as one
// little-endian word each.
std::uint32_t ToCanvasWord(Pixel p) {
  return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace

bool WebBackend::Open(std::string& error) {
  switch (web_open_canvas()) {
    case 0:
      return true;
    case 1:
      error = "the page has no canvas with the id \"window\"";
      return false;
    default:
      error = "the browser gives the canvas no 2D context";
      return false;
  }
}

void WebBackend::CreateHiddenWindow(const std::string& title, int clientWidth, int clientHeight) {
  // The canvas keeps its size in CSS pixels whatever the scale, so the
  // screen bounds nothing; only the largest side a window may have does.
  const int wanted = ScaleForDpi(std::to_string(web_device_pixel_ratio() * 96));
  scale_ = ScaleToFit(wanted, {clientWidth, clientHeight}, {});
  pixels_.Resize(clientWidth, clientHeight);
  web_size_canvas(title.c_str(), clientWidth, clientHeight, scale_);
  web_note_pixels(pixels_.Surface().pixels, pixels_.Width(), pixels_.Height());
  exists_ = true;
}

void WebBackend::ShowWindow() {
  if (exists_) web_show_canvas(1);
}

void WebBackend::DestroyWindow() {
  if (exists_) web_show_canvas(0);
  exists_ = false;
  presented_.clear();
  pixels_.Release();
  web_note_pixels(nullptr, 0, 0);
}

void WebBackend::Present(const TRect& r0) {
  if (!exists_) return;
  const TRect r = pixels_.Clip(r0);
  if (r.IsEmpty()) return;
  for (const TRect& p : presented_)
    if (p.Intersect(r) == r) return;
  std::erase_if(presented_, [&](const TRect& p) { return r.Intersect(p) == p; });
  presented_.push_back(r);
}

void WebBackend::PutPresented() {
  for (const TRect& r : presented_) Put(r);
  presented_.clear();
}

void WebBackend::Put(const TRect& r) {
  const TRect out = ScaledRect(r, scale_);
  const int width = out.Width();
  staging_.resize(static_cast<std::size_t>(width) * out.Height());
  std::uint32_t* to = staging_.data();
  RepeatPixels(pixels_.Surface(), scale_, out, to, width);
  for (std::uint32_t& p : staging_) p = ToCanvasWord(p);
  web_put_pixels(to, out.left, out.top, width, out.Height());
}

bool WebBackend::TakeEvent(BackendEvent& e) {
  int raw[6];
  if (!web_take_event(raw)) return false;
  e = {};
  e.kind = static_cast<BackendEvent::Kind>(raw[0]);
  e.x = raw[1];
  e.y = raw[2];
  e.button = static_cast<TMouseButton>(raw[3]);
  e.key = static_cast<KeyCode>(raw[4]);
  e.shift = raw[5] != 0;
  return true;
}

bool WebBackend::PollEvent(BackendEvent& e) {
  if (TakeEvent(e)) return true;
  // Nothing waiting: let the browser run, for what was presented to show
  // at once, and otherwise at most every kQuietYieldMs for input to come in.
  // Each return costs tens of microseconds, more when the browser draws
  // meanwhile, and the frame loop's wait overruns its end by the one in
  // progress then: the rarer they are, the nearer each frame ends to time.
  const double now = emscripten_get_now();
  if (presented_.empty() && !yieldDue_ && now - lastYield_ < kQuietYieldMs) return false;
  lastYield_ = now;
  yieldDue_ = false;
  PutPresented();
  web_yield();
  return TakeEvent(e);
}

bool WebBackend::WaitEvent() {
  if (!exists_) return false;
  if (!web_events_pending()) {
    PutPresented();
    web_sleep_until_input();
  }
  yieldDue_ = true;
  return true;
}

bool WebBackend::QueryHeldButtons(unsigned& mask) {
  // Current as of the last event taken: the toolkit asks once it has taken
  // every event waiting.
  mask = static_cast<unsigned>(web_held_buttons());
  return true;
}

void WebBackend::NoteFocusAtEnds(bool first, bool last) {
  web_note_focus_at_ends(first ? 1 : 0, last ? 1 : 0);
}

void WebBackend::SetPointerCapture(bool on) {
  // The canvas captures the pointer itself at each press; the toolkit's
  // end of a capture ends the page's too.
  if (!on) web_release_pointer();
}
