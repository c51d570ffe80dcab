// The browser build in headless Chromium, driven with puppeteer's real
// mouse and keyboard: its pictures against the native in-process
// renderings, pixel for pixel, and the frame loop under a held GO. Each test
// starts the program in a page of its own; a console error or an uncaught
// exception in it fails the test.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness");

let browser;
before(async () => { browser = await h.launch(); });
after(async () => { await browser?.close(); });

async function withPage(body, deviceScaleFactor = 1, hasTouch = false) {
  const session = await h.openPage(browser, deviceScaleFactor, hasTouch);
  try {
    await body(session);
  } finally {
    await h.close(session);
  }
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Does what orvandel_snapshot's pointer actions say, with the real mouse.
async function act(session, actions) {
  const mouse = session.page.mouse;
  for (const action of actions) {
    const [verb, target] = action.split(/:(.*)/s);
    await mouse.move(...h.at(session, h.where(target)));
    if (verb === "click") {
      await mouse.down();
      await mouse.up();
    }
    await h.waitIdle(session.page);
  }
}

// Waits until the drawing area differs from `before`; the image then.
async function waitForChange(session, before) {
  const deadline = Date.now() + h.kPatience;
  for (;;) {
    const now = await h.canvasImage(session.page);
    if (!now.crop(h.layout.paintBox).equals(before.crop(h.layout.paintBox))) return now;
    assert.ok(Date.now() < deadline, "the drawing area never changed");
    await sleep(20);
  }
}

// Presses GO with the real mouse and keeps it down.
async function pressGo(session) {
  await session.page.mouse.move(...h.at(session, h.where("GObutton")));
  await session.page.mouse.down();
}

// Presses GO and keeps it down until the drawing area changes; the images
// from before the press and of that change.
async function holdGoUntilMoved(session) {
  const start = await h.canvasImage(session.page);
  await pressGo(session);
  return { start, moved: await waitForChange(session, start) };
}

// After the program went idle, the canvas stays as it is.
async function assertStill(session) {
  await h.waitIdle(session.page);
  const first = await h.canvasImage(session.page);
  await sleep(300);
  h.assertSame(await h.canvasImage(session.page), first, "the canvas changed after the animation stopped");
  return first;
}

test("the first frame is the native rendering of the window at start, shown after the clock's calibration", async () => {
  await withPage(async session => {
    h.assertSame(await h.canvasImage(session.page), h.snapshot(), "the first frame");
    const { isolated, start, shown } = await session.page.evaluate(() => ({
      isolated: crossOriginIsolated,
      start: performance.getEntriesByName("program-start")[0].startTime,
      shown: performance.getEntriesByName("window-shown")[0].startTime,
    }));
    assert.ok(isolated, "the page is not cross-origin isolated");
    assert.ok(shown - start >= 500, `the window showed ${shown - start} ms after the program started`);
  });
});

test("the window is centred in the page, and on a page smaller than it every part can be scrolled to", async () => {
  await withPage(async session => {
    const { page } = session;
    const place = () => page.evaluate(() => {
      scrollTo(0, 0);
      const box = e => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
      const s = document.scrollingElement;
      // The lowest thing shown: the status line, or the window while that is hidden.
      const bottom = Math.max(...[...document.body.children].filter(e => e.getClientRects().length).map(e => box(e).bottom));
      return { canvas: box(document.getElementById("window")), header: box(document.querySelector("header")), bottom,
               scrollable: { right: s.scrollWidth, bottom: s.scrollHeight }, view: { right: innerWidth, bottom: innerHeight } };
    });
    const big = await place();
    assert.equal(big.canvas.left, big.view.right - big.canvas.right, "centred across");
    assert.ok(Math.abs(big.header.top - (big.view.bottom - big.bottom)) <= 1, "centred down");
    for (const [width, height] of [[500, 400], [1280, 600]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      const small = await place();
      const what = `a page of ${width} x ${height}`;
      assert.ok(small.header.top >= 0 && small.header.left >= 0, `${what}: the title starts inside the page`);
      assert.ok(small.canvas.left >= 0 && small.canvas.top >= 0, `${what}: the window starts inside the page`);
      assert.ok(small.scrollable.right >= small.canvas.right && small.scrollable.bottom >= small.canvas.bottom,
                `${what}: the rest of the window scrolls into view`);
    }
  });
});

test("a page without the canvas is named in one line in the page and the console", async () => {
  const original = await (await fetch(process.env.ORVANDEL_WEB_URL)).text();
  const withoutCanvas = original.replace(/<canvas id="window"[^>]*><\/canvas>/, "");
  assert.notEqual(withoutCanvas, original, "the page has no canvas to take away");
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", e => errors.push(`uncaught: ${e.message}`));
    await page.setRequestInterception(true);
    page.on("request", r => {
      if (new URL(r.url()).pathname !== "/") return r.continue();
      r.respond({ status: 200, contentType: "text/html", body: withoutCanvas,
                  headers: { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" } });
    });
    await page.goto(process.env.ORVANDEL_WEB_URL, { waitUntil: "load" });
    const line = 'orvandel: cannot open a window: the page has no canvas with the id "window"';
    await page.waitForFunction(l => document.getElementById("status").textContent === l, { timeout: h.kPatience }, line);
    await sleep(200);
    assert.deepEqual(errors, [line]);
  } finally {
    await context.close();
  }
});

test("a program file that does not load is named in one line in the page and the console", async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    await page.setRequestInterception(true);
    page.on("request", r => r.url().endsWith("/orvandel.wasm") ? r.respond({ status: 404, body: "" }) : r.continue());
    await page.goto(process.env.ORVANDEL_WEB_URL, { waitUntil: "load" });
    const line = "orvandel: cannot load orvandel.wasm: HTTP 404 Not Found";
    await page.waitForFunction(l => document.getElementById("status").textContent === l, { timeout: h.kPatience }, line);
    assert.ok(errors.includes(line), `the console said: ${errors.join(" | ")}`);
    assert.ok(await page.$eval("#window", c => c.hidden), "the canvas shows");
  } finally {
    await context.close();
  }
});

test("at devicePixelRatio 2 and 1.5 each pixel shows 2 x 2 times, with input where it shows", async () => {
  for (const ratio of [2, 1.5]) {
    await withPage(async session => {
      const shown = await h.canvasImage(session.page);
      h.assertSame(shown, h.snapshot().upscaled(2), `the first frame at devicePixelRatio ${ratio}`);
      await act(session, ["click:modebox"]);
      h.assertSame(await h.canvasImage(session.page), h.snapshot(["click:modebox"]).upscaled(2),
                   `a mode box press at devicePixelRatio ${ratio}`);
    }, ratio);
  }
});

test("pointer input on the controls shows what it shows natively", async () => {
  const cases = [
    ["move:GObutton"],
    ["click:modebox"],
    ["click:ratiogroup/0"],
    ["click:ratiogroup/3", "click:modebox", "move:60,460"],
  ];
  await withPage(async session => {
    for (const actions of cases) {
      // Each case from the window as it starts: reload the page.
      await session.page.reload({ waitUntil: "load" });
      await h.waitIdle(session.page);
      await act(session, actions);
      h.assertSame(await h.canvasImage(session.page), h.snapshot(actions), actions.join(" "));
    }
  });
});

test("reset after a held GO puts the circle and the count back at the start", async () => {
  await withPage(async session => {
    const { start } = await holdGoUntilMoved(session);
    await session.page.mouse.up();
    await act(session, ["click:resetBtn"]);
    // The readout shows this run's real drawing time; all else is the
    // native rendering of the same actions.
    const expected = h.snapshot(["hold:GObutton:5", "click:resetBtn"]).without(h.layout.proctimeLabel);
    const shown = await h.canvasImage(session.page);
    h.assertSame(shown.without(h.layout.proctimeLabel), expected, "after reset");
    assert.ok(!shown.crop(h.layout.proctimeLabel).equals(start.crop(h.layout.proctimeLabel)),
              "the readout shows no drawing time");
  });
});

test("the arrow keys change the ratio and Space presses reset while the canvas has the focus", async () => {
  await withPage(async session => {
    const { page } = session;
    const oneToOne = h.snapshot(["click:ratiogroup/0"]).crop(h.layout.paintBox);
    await act(session, ["click:ratiogroup/2"]);
    for (const key of ["ArrowUp", "ArrowUp"]) {
      await page.keyboard.press(key);
      await h.waitIdle(page);
    }
    h.assertSame((await h.canvasImage(page)).crop(h.layout.paintBox), oneToOne, "two arrows up from \"1 : 3\"");
    // Move the circle on, then reset from the keyboard: Tab to the button.
    await holdGoUntilMoved(session);
    await page.mouse.up();
    await h.waitIdle(page);
    for (const key of ["Tab", "Space"]) {
      await page.keyboard.press(key);
      await h.waitIdle(page);
    }
    h.assertSame((await h.canvasImage(page)).crop(h.layout.paintBox), oneToOne, "Space on reset");
  });
});

test("Tab and Shift+Tab go through the window's controls and on to the rest of the page", async () => {
  await withPage(async session => {
    const { page } = session;
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const key = async (name, shift = false) => {
      if (shift) await page.keyboard.down("Shift");
      await page.keyboard.press(name);
      if (shift) await page.keyboard.up("Shift");
      await h.waitIdle(page);
    };
    // Two controls take the focus, the ratio group and reset, the first at
    // the start.
    const start = await h.canvasImage(page);
    await page.focus("#window");
    await key("Tab");
    assert.equal(await focused(), "window", "Tab to reset stays in the canvas");
    const onReset = await h.canvasImage(page);
    assert.ok(!onReset.equals(start), "the focus shows on reset");
    await key("Tab");
    assert.notEqual(await focused(), "window", "Tab from reset leaves the canvas");
    h.assertSame(await h.canvasImage(page), onReset, "leaving keeps the focus on reset");
    // A click from the link onto a label, which takes no focus, leaves it
    // there too.
    await page.focus("a");
    await act(session, ["click:proctimelabel"]);
    assert.equal(await focused(), "window", "a click focuses the canvas");
    h.assertSame(await h.canvasImage(page), onReset, "a click keeps the focus on reset");
    // From the source link, before the canvas, Tab enters at the ratio group.
    await page.focus("a");
    await key("Tab");
    assert.equal(await focused(), "window", "Tab from the link enters the canvas");
    h.assertSame(await h.canvasImage(page), start, "entered by Tab, the focus is on the ratio group");
    await key("Tab");
    await key("Tab", true);
    assert.equal(await focused(), "window", "Tab and Shift+Tab between the two controls stay in the canvas");
    await key("Tab", true);
    assert.equal(await focused(), "A", "Shift+Tab from the ratio group goes to the source link");
  });
});

test("holding GO moves the circle and releasing it stops it", async () => {
  await withPage(async session => {
    const { start, moved } = await holdGoUntilMoved(session);
    await waitForChange(session, moved);
    await session.page.mouse.up();
    const stopped = await assertStill(session);
    assert.ok(!stopped.crop(h.layout.paintBox).equals(start.crop(h.layout.paintBox)));
  });
});

// The browser shows what the program presented only once it runs again,
// so the backend puts it into the canvas just before each return: once
// the program sleeps, nothing it drew may be left out.
test("once the program is idle the canvas shows every pixel it drew: at start, after a held GO and its release, after a click", async () => {
  await withPage(async session => {
    const { page } = session;
    const same = async what => h.assertSame(await h.canvasImage(page), await h.programImage(page), what);
    await same("at start");
    await holdGoUntilMoved(session);
    await sleep(200);
    await page.mouse.up();
    await h.waitIdle(page);
    await same("after GO was held and released");
    await act(session, ["click:ratiogroup/1"]);
    await same("after a ratio button's click");
  });
});

test("a release outside the canvas stops the animation", async () => {
  await withPage(async session => {
    await holdGoUntilMoved(session);
    const mouse = session.page.mouse;
    const [x, y] = h.at(session, { x: -60, y: 700 });
    await mouse.move(x, y, { steps: 4 });
    await mouse.up();
    await assertStill(session);
  });
});

test("a held GO stops when the page goes to the background, whose release never comes", async () => {
  await withPage(async session => {
    const { page } = session;
    const [four] = h.labelTable("rotationlabel", ["4"]);
    await holdGoUntilMoved(session);
    const other = await session.context.newPage();
    await other.bringToFront();
    await page.bringToFront();
    await other.close();
    const stopped = await assertStill(session);
    assert.ok(!stopped.crop(h.layout.rotationLabel).equals(four), "the orbit ran to its end");
    await page.mouse.up();
  });
});

test("a finger held on GO runs the animation as the mouse does, though it drifts, until it lifts", async () => {
  await withPage(async session => {
    const { page } = session;
    const start = await h.canvasImage(page);
    const [x, y] = h.at(session, h.where("GObutton"));
    await page.touchscreen.touchStart(x, y);
    // A drift a browser would take for the start of a scroll.
    for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x, y + 4 * i);
    const moved = await waitForChange(session, start);
    await waitForChange(session, moved);
    await page.touchscreen.touchEnd();
    await assertStill(session);
  }, 1, true);
});

test("a pointer the browser cancels lets go of GO", async () => {
  await withPage(async session => {
    const { page } = session;
    const [four] = h.labelTable("rotationlabel", ["4"]);
    await holdGoUntilMoved(session);
    await page.$eval("#window", c => c.dispatchEvent(new PointerEvent("pointercancel", { pointerId: 1, pointerType: "mouse" })));
    const stopped = await assertStill(session);
    assert.ok(!stopped.crop(h.layout.rotationLabel).equals(four), "the orbit ran to its end");
    await page.mouse.up();
  });
});

test("a whole orbit outside at \"1 : 3\" ends on 4 and stops by itself", async () => {
  await withPage(async session => {
    const [four] = h.labelTable("rotationlabel", ["4"]);
    await pressGo(session);
    // GO stays held: the loop ends by itself after one orbit.
    const ended = await assertStill(session);
    h.assertSame(ended.crop(h.layout.rotationLabel), four, "the count after one orbit");
    // The last frame drawn, the orbit's 1257th, is at angle 1256 x 0.005.
    h.assertSame(ended.crop(h.layout.paintBox), h.snapshot(["hold:GObutton:1256"]).crop(h.layout.paintBox),
                 "the drawing area after one orbit");
    await session.page.mouse.up();
    await h.waitIdle(session.page);
  });
});

test("once opened, the page starts again offline from the service worker's copy", async () => {
  await withPage(async session => {
    const { page } = session;
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await h.waitIdle(page);
    h.assertSame(await h.canvasImage(page), h.snapshot(), "the first frame offline");
  });
});
