// What the browser tests share: headless Chromium through puppeteer-core,
// the page at ORVANDEL_WEB_URL (scripts/test-web.sh serves it), the canvas
// read back as RGB, and the native in-process renderings of
// orvandel_snapshot (ORVANDEL_SNAPSHOT) to compare it with.
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const url = process.env.ORVANDEL_WEB_URL;
const snapshotTool = process.env.ORVANDEL_SNAPSHOT;
if (!url || !snapshotTool) throw new Error("ORVANDEL_WEB_URL and ORVANDEL_SNAPSHOT must be set (scripts/test-web.sh sets them)");

// The window as its form description places it, in client coordinates.
const layout = {
  client: { w: 754, h: 629 },
  paintBox: { x: 128, y: 8, w: 611, h: 611 },
  rotationLabel: { x: 8, y: 384, w: 97, h: 25 },
  proctimeLabel: { x: 8, y: 600, w: 97, h: 19 },
};

// Patience for a busy machine: a whole orbit takes 12.6 s when on time.
const kPatience = 120_000;

// An RGB picture, 3 bytes a pixel.
class Image {
  constructor(w, h, rgb) { Object.assign(this, { w, h, rgb }); }
  crop(box) {
    const out = Buffer.alloc(box.w * box.h * 3);
    for (let y = 0; y < box.h; y++)
      this.rgb.copy(out, y * box.w * 3, ((box.y + y) * this.w + box.x) * 3, ((box.y + y) * this.w + box.x + box.w) * 3);
    return new Image(box.w, box.h, out);
  }
  // The picture with box painted black, for areas not compared.
  without(box) {
    const out = Buffer.from(this.rgb);
    for (let y = box.y; y < box.y + box.h; y++) out.fill(0, (y * this.w + box.x) * 3, (y * this.w + box.x + box.w) * 3);
    return new Image(this.w, this.h, out);
  }
  // Each pixel repeated k x k times, as a screen of scale k shows it.
  upscaled(k) {
    const out = Buffer.alloc(this.w * k * this.h * k * 3);
    for (let y = 0; y < this.h * k; y++)
      for (let x = 0; x < this.w * k; x++)
        this.rgb.copy(out, (y * this.w * k + x) * 3, (Math.floor(y / k) * this.w + Math.floor(x / k)) * 3,
                      (Math.floor(y / k) * this.w + Math.floor(x / k)) * 3 + 3);
    return new Image(this.w * k, this.h * k, out);
  }
  equals(other) { return this.w === other.w && this.h === other.h && this.rgb.equals(other.rgb); }
  // How many pixels differ, and the first of them, for a failure's message.
  difference(other) {
    if (this.w !== other.w || this.h !== other.h) return `sizes ${this.w} x ${this.h} and ${other.w} x ${other.h}`;
    let count = 0, first = null;
    for (let i = 0; i < this.w * this.h; i++) {
      if (this.rgb[3 * i] !== other.rgb[3 * i] || this.rgb[3 * i + 1] !== other.rgb[3 * i + 1] || this.rgb[3 * i + 2] !== other.rgb[3 * i + 2]) {
        count++;
        first ??= `(${i % this.w}, ${Math.floor(i / this.w)}): ${this.rgb.subarray(3 * i, 3 * i + 3).toString("hex")} vs ${other.rgb.subarray(3 * i, 3 * i + 3).toString("hex")}`;
      }
    }
    return count ? `${count} pixels differ, the first at ${first}` : "none differ";
  }
}

function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  assert.ok(header, `${file} is no binary PPM`);
  return new Image(Number(header[1]), Number(header[2]), data.subarray(header[0].length));
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "orvandel-web-"));
let scratchCount = 0;

// The native rendering of the window after orvandel_snapshot's actions.
function snapshot(actions = []) {
  const out = path.join(scratch, `snapshot${scratchCount++}.ppm`);
  execFileSync(snapshotTool, [out, ...actions], { stdio: ["ignore", "ignore", "inherit"] });
  return readPpm(out);
}

// The native rendering of label `name` with each caption.
function labelTable(name, captions) {
  const out = path.join(scratch, `labels${scratchCount++}.ppm`);
  execFileSync(snapshotTool, ["--label-table", name, out, ...captions], { stdio: ["ignore", "ignore", "inherit"] });
  const all = readPpm(out);
  const h = all.h / captions.length;
  return captions.map((_, i) => all.crop({ x: 0, y: i * h, w: all.w, h }));
}

// A target ("GObutton", "ratiogroup/0") in client coordinates.
function where(target) {
  const [x, y] = execFileSync(snapshotTool, ["--where", target]).toString().trim().split(/\s+/).map(Number);
  return { x, y };
}

// Headless Chromium, the system's own.
async function launch() {
  const args = ["--headless=new", "--window-size=1000,800"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.ORVANDEL_CHROMIUM || "/usr/bin/chromium", headless: true, args });
}

// A fresh page with the program started and its window shown. Every
// console error and uncaught exception is kept in `errors`.
async function openPage(browser, deviceScaleFactor = 1, hasTouch = false) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 800, deviceScaleFactor, hasTouch });
  const errors = [];
  page.on("console", m => { if (m.type() === "error") errors.push(`console: ${m.text()}`); });
  page.on("pageerror", e => errors.push(`uncaught: ${e.message}`));
  await page.goto(url, { waitUntil: "load" });
  await waitIdle(page);
  const origin = await page.$eval("#window", c => { const r = c.getBoundingClientRect(); return { x: r.left, y: r.top }; });
  return { context, page, errors, origin };
}

// Waits until the program sleeps for input: every event taken, everything
// it draws drawn, no animation running.
async function waitIdle(page) {
  await page.waitForFunction(() => document.body.dataset.program === "idle", { timeout: kPatience, polling: 20 });
}

// The canvas's pixels: at 1x, or at the page's scale.
async function canvasImage(page) {
  const b64 = await page.$eval("#window", c => {
    const { data, width, height } = c.getContext("2d").getImageData(0, 0, c.width, c.height);
    const rgb = new Uint8Array(width * height * 3);
    for (let i = 0, j = 0; i < data.length; i += 4) { rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2]; }
    let s = "";
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return [width, height, btoa(s)];
  });
  return new Image(b64[0], b64[1], Buffer.from(b64[2], "base64"));
}

// The window's pixels as the program drew them, at 1x, read from its memory
// (the backend notes where they are in Module.web.pixels).
async function programImage(page) {
  const [w, h, b64] = await page.evaluate(() => {
    const { address, width, height } = Module.web.pixels;
    const words = Module.HEAPU8.subarray(address, address + width * height * 4);
    const rgb = new Uint8Array(width * height * 3);
    // 0x00RRGGBB, little-endian: B, G, R, 0 in memory.
    for (let i = 0, j = 0; i < words.length; i += 4) { rgb[j++] = words[i + 2]; rgb[j++] = words[i + 1]; rgb[j++] = words[i]; }
    let s = "";
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return [width, height, btoa(s)];
  });
  return new Image(w, h, Buffer.from(b64, "base64"));
}

// Page coordinates of a client point.
function at(session, p) { return [session.origin.x + p.x + 0.5, session.origin.y + p.y + 0.5]; }

// Closes the page; fails if it logged an error or threw.
async function close(session) {
  await session.context.close();
  assert.deepEqual(session.errors, [], "the page logged errors");
}

function assertSame(actual, expected, what) {
  assert.ok(actual.equals(expected), `${what}: ${actual.difference(expected)}`);
}

module.exports = { layout, kPatience, snapshot, labelTable, where, launch, openPage, waitIdle, canvasImage, programImage, at, close, assertSame };
