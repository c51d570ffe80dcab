// Measures the browser build in headless Chromium: page load to the first
// frame, one whole orbit with GO held (the period between the frames' puts
// into the drawing area, on the page's clock, which is the program's cycle
// counter; the proctime readout each frame left, read from the pixels the
// program put and looked up among the native
// renderings of every caption from 0 to 100), release to stop, the cost of
// putImageData for the rectangles the program put against the whole
// drawing area, one return to the browser by each way a wait could make
// it, the .wasm and .js sizes and the page's memory (the wasm
// memory, the JS heap, and the renderer processes' resident memory).
//   node bench/web_pacing.js URL SITE_DIR SNAPSHOT_TOOL
//   ORVANDEL_CHROMIUM_FLAGS="FLAG ..."   more of Chromium's flags, for example
//                                        "--js-flags=--no-liftoff"
//   ORVANDEL_WARM_ORBITS=N               N whole orbits before the one measured
// bench/web_beside_x11.sh runs it beside frame_pacing on X11.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require(path.join(__dirname, "../tests/web/node_modules/puppeteer-core"));

const [url, siteDir, snapshotTool] = process.argv.slice(2);
if (!snapshotTool) {
  console.error("usage: node bench/web_pacing.js URL SITE_DIR SNAPSHOT_TOOL");
  process.exit(2);
}
const kPaintBox = { x: 128, y: 8, w: 611, h: 611 };
const kProctime = { x: 8, y: 600, w: 97, h: 19 };

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}
const mean = values => values.reduce((a, b) => a + b, 0) / values.length;

// Every readout caption, rendered natively, as the canvas would show it.
function readoutTable() {
  const captions = [];
  for (let i = 0; i <= 1000; i++) captions.push(i % 10 ? (i / 10).toFixed(1) : String(i / 10));
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "orvandel-bench-")), "labels.ppm");
  execFileSync(snapshotTool, ["--label-table", "proctimelabel", file, ...captions]);
  const data = fs.readFileSync(file);
  const header = data.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const rgb = data.subarray(header[0].length);
  const size = kProctime.w * kProctime.h * 3;
  const table = new Map();
  captions.forEach((c, i) => table.set(rgb.subarray(i * size, (i + 1) * size).toString("base64"), Number(c)));
  return table;
}

// The resident memory of the browser's renderer processes (the page's).
function rendererResident(browserPid) {
  const parent = pid => Number(fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ")[1]);
  const descends = pid => { for (let p = pid; p > 1; p = parent(p)) if (p === browserPid) return true; return false; };
  const found = [];
  for (const name of fs.readdirSync("/proc").filter(n => /^\d+$/.test(n))) {
    try {
      if (!fs.readFileSync(`/proc/${name}/cmdline`, "utf8").includes("--type=renderer") || !descends(Number(name))) continue;
      found.push(Number(fs.readFileSync(`/proc/${name}/status`, "utf8").match(/VmRSS:\s+(\d+)/)[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  return found;
}

async function main() {
  const readouts = readoutTable();
  const args = ["--headless=new", ...(process.env.ORVANDEL_CHROMIUM_FLAGS || "").split(" ").filter(Boolean)];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                           defaultViewport: { width: 1000, height: 800, deviceScaleFactor: 1 } });
  const [page] = await browser.pages();  // the one tab, so that its renderer is the one measured
  page.on("console", m => { if (m.type() === "error") console.error(`page: ${m.text()}`); });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.program === "idle", { timeout: 60000 });
  const start = await page.evaluate(() => ({
    firstFrame: performance.getEntriesByName("first-frame")[0]?.startTime,
    isolated: crossOriginIsolated,
  }));

  const origin = await page.$eval("#window", c => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  const go = [origin[0] + 8 + 48, origin[1] + 312 + 12];
  for (let k = 0; k < Number(process.env.ORVANDEL_WARM_ORBITS || 0); k++) {
    await page.mouse.move(...go);
    await page.mouse.down();
    await page.waitForFunction(() => document.body.dataset.program === "idle", { polling: 200, timeout: 60000 });
    await page.mouse.up();
    await page.waitForFunction(() => document.body.dataset.program === "idle", { polling: 200, timeout: 60000 });
  }
  // The readout is read from the pixels the program puts, as the canvas
  // gets them: a copy of its rectangle kept up to date by every put that
  // meets it, taken whenever one did. Reading the canvas itself from here
  // (getImageData every 25 ms) held the page up by milliseconds at a time,
  // which the periods then showed.
  await page.evaluate(b => {
    const web = Module.web;
    const shown = document.getElementById("window").getContext("2d").getImageData(b.x, b.y, b.w, b.h).data;
    web.readouts = [];
    web.onPut = (bytes, x, y, w, h) => {
      const left = Math.max(x, b.x), right = Math.min(x + w, b.x + b.w);
      const top = Math.max(y, b.y), bottom = Math.min(y + h, b.y + b.h);
      if (left >= right || top >= bottom) return;
      for (let row = top; row < bottom; row++) {
        const from = ((row - y) * w + (left - x)) * 4;
        shown.set(bytes.subarray(from, from + (right - left) * 4), ((row - b.y) * b.w + (left - b.x)) * 4);
      }
      web.readouts.push([performance.now(), shown.slice()]);
    };
  }, kProctime);

  // One whole orbit with GO held.
  await page.evaluate(() => { Module.web.trace = []; });
  await page.mouse.move(...go);
  await page.mouse.down();
  await page.waitForFunction(() => document.body.dataset.program === "idle", { polling: 200, timeout: 60000 });
  await page.mouse.up();
  const { trace, shots } = await page.evaluate(() => {
    const web = Module.web;
    const rgb = data => {
      let s = "";
      for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      return btoa(s);
    };
    const out = { trace: web.trace, shots: web.readouts.map(([t, data]) => [t, rgb(data)]) };
    web.trace = null;
    web.onPut = null;
    web.readouts = null;
    return out;
  });
  const inBox = trace.filter(([, x, y, w, h]) => x >= kPaintBox.x && y >= kPaintBox.y && x + w <= kPaintBox.x + kPaintBox.w);
  // The readout each frame left showing: the last one put before the next
  // frame's put.
  const samples = [];
  let unknown = 0;
  for (let k = 1, s = -1; k < inBox.length; k++) {
    while (s + 1 < shots.length && shots[s + 1][0] < inBox[k][0]) s++;
    if (s < 0) continue;
    const shown = readouts.get(shots[s][1]);
    if (shown === undefined) unknown++; else samples.push(shown);
  }
  const periods = inBox.slice(1).map((p, i) => p[0] - inBox[i][0]);
  const deviations = periods.map(p => Math.abs(p - 10));

  // Release to stop: GO held for a second, then released.
  await page.evaluate(() => {
    Module.web.trace = [];
    document.getElementById("window").addEventListener("pointerup", e => {
      Module.web.releasedAt = e.timeStamp;
      Module.web.releaseSeenAt = performance.now();
    }, { once: true, capture: true });
  });
  await page.mouse.down();
  await new Promise(r => setTimeout(r, 1000));
  await page.mouse.up();
  await page.waitForFunction(() => document.body.dataset.program === "idle");
  const release = await page.evaluate(() => {
    const web = Module.web;
    const after = since => web.trace.filter(([s, x]) => x >= 128 && s > since);
    const t = after(web.releasedAt);
    const r = { frames: t.length, last: t.length ? t[t.length - 1][0] - web.releasedAt : 0,
                seen: web.releaseSeenAt - web.releasedAt, framesAfterSeen: after(web.releaseSeenAt).length };
    web.trace = null;
    return r;
  });

  // putImageData alone: the rectangles the orbit put, and the whole area.
  const putCost = await page.evaluate(rects => {
    const c = document.createElement("canvas");
    c.width = 754; c.height = 629;
    const g = c.getContext("2d", { alpha: false });
    const time = (w, h) => {
      const image = new ImageData(w, h);
      const runs = [];
      for (let i = 0; i < 200; i++) {
        image.data[(i * 4) % image.data.length] = i;  // a change every time
        const s = performance.now();
        g.putImageData(image, 128, 8);
        g.getImageData(128, 8, 1, 1);  // waits for the put to land
        runs.push(performance.now() - s);
      }
      runs.sort((a, b) => a - b);
      return runs[100];
    };
    return { changed: rects.map(([w, h]) => [w, h, time(w, h)]), whole: time(611, 611) };
  }, [...new Set(inBox.map(([, , , w, h]) => `${w}x${h}`))].slice(0, 3).map(s => s.split("x").map(Number)));

  // One return to the browser, as the loop's wait makes it, by each way.
  const yields = await page.evaluate(async () => {
    const channel = new MessageChannel();
    const ways = {
      "MessageChannel message": () => new Promise(r => { channel.port1.onmessage = r; channel.port2.postMessage(0); }),
      "setTimeout(0), nested": () => new Promise(r => setTimeout(r, 0)),
    };
    if (globalThis.scheduler && scheduler.yield) ways["scheduler.yield()"] = () => scheduler.yield();
    const out = {};
    for (const [name, once] of Object.entries(ways)) {
      const runs = [];
      for (let i = 0; i < 300; i++) {
        const s = performance.now();
        await once();
        runs.push(performance.now() - s);
      }
      runs.sort((a, b) => a - b);
      out[name] = [runs[150], runs[297]];
    }
    return out;
  });

  const memory = await page.evaluate(async () => {
    const wasm = Module.HEAPU8.length;
    let total = null;
    if (performance.measureUserAgentSpecificMemory) {
      total = await Promise.race([performance.measureUserAgentSpecificMemory().then(m => m.bytes),
                                  new Promise(r => setTimeout(() => r(null), 30000))]);
    }
    return { wasm, total, jsHeap: performance.memory ? performance.memory.usedJSHeapSize : null };
  });
  const rss = rendererResident(browser.process().pid);
  await browser.close();

  const size = f => fs.statSync(path.join(siteDir, f)).size;
  const f = (v, d = 2) => v.toFixed(d);
  console.log(`browser: Chromium headless, cross-origin isolated: ${start.isolated}`);
  console.log(`page load to first frame: ${f(start.firstFrame, 0)} ms (the clock's calibration included)`);
  console.log(`orbit: ${inBox.length} frames put into the drawing area`);
  console.log(`period: mean ${f(mean(periods), 3)} ms (${f((mean(periods) / 10 - 1) * 100, 3)} %), median ${f(percentile(periods, 0.5), 3)} ms`);
  console.log(`deviation from 10 ms: median ${f(percentile(deviations, 0.5), 3)}, p99 ${f(percentile(deviations, 0.99), 3)}, max ${f(Math.max(...deviations), 3)} ms`);
  // On a busy machine the periods held up by other work swamp the mean; a
  // put held up makes one period long and the next short, so both sides
  // are left out for the loop's own pace.
  const steady = periods.filter(p => Math.abs(p - 10) <= 1);
  console.log(`${periods.length - steady.length} of ${periods.length} periods more than 1 ms off 10 ms; without them the mean is ` +
              `${f(mean(steady), 4)} ms (${f((mean(steady) / 10 - 1) * 100, 3)} %)`);
  console.log(`readout (proctime %): median ${f(percentile(samples, 0.5), 1)} over ${samples.length} frames (${unknown} unreadable)`);
  console.log(`release to stop: ${release.frames} frame(s) put after the release's time stamp, the last ${f(release.last, 2)} ms after it; ` +
              `the page saw the release ${f(release.seen, 2)} ms after its time stamp, and ${release.framesAfterSeen} frame(s) were put after that`);
  for (const [w, h, ms] of putCost.changed) console.log(`putImageData ${w} x ${h}: ${f(ms * 1000, 0)} us (median of 200)`);
  console.log(`putImageData 611 x 611 (the whole drawing area): ${f(putCost.whole * 1000, 0)} us (median of 200)`);
  for (const [name, [median, p99]] of Object.entries(yields))
    console.log(`a yield by ${name}: median ${f(median * 1000, 0)} us, p99 ${f(p99 * 1000, 0)} us`);
  const wasmSize = size("orvandel.wasm"), jsSize = size("orvandel.js");
  console.log(`orvandel.wasm ${wasmSize} + orvandel.js ${jsSize} = ${wasmSize + jsSize} bytes (${f((wasmSize + jsSize) / 1024, 1)} KiB)`);
  console.log(`memory: wasm ${f(memory.wasm / 1048576, 1)} MiB, JS heap ${memory.jsHeap === null ? "-" : f(memory.jsHeap / 1048576, 1) + " MiB"}, measureUserAgentSpecificMemory ${memory.total === null ? "-" : f(memory.total / 1048576, 1) + " MiB"}`);
  console.log(`renderer processes resident: ${rss.map(k => f(k / 1024, 1) + " MiB").join(", ") || "-"}`);
}

main().catch(e => { console.error(`web_pacing: ${e.message}`); process.exit(1); });
