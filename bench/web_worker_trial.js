// A trial of the two ways the browser build's frame loop could run: on the
// page's thread returning to the browser while it waits (the program's
// way), or in a worker that never returns. The same frame's memory work
// and the same 10 ms wait both ways; it prints each run's periods (mean,
// median, p99 deviation from 10 ms, periods more than 1 ms late), drawing
// time and puts. Runs alternate, starting with the page's thread.
//   node bench/web_worker_trial.js [RUNS_EACH]      (default 3)
"use strict";
const { spawn } = require("node:child_process");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require(path.join(__dirname, "../tests/web/node_modules/puppeteer-core"));

const runs = Number(process.argv[2] || 3);
const kFrames = 1256;

function serve() {
  const server = spawn(process.execPath,
                       [path.join(__dirname, "../scripts/serve-web.js"), path.join(__dirname, "web_worker_trial"), "0"]);
  return new Promise((resolve, reject) => {
    server.stdout.on("data", d => {
      const m = /at (http\S+)/.exec(String(d));
      if (m) resolve({ server, url: m[1] });
    });
    server.on("exit", code => reject(new Error(`serve-web.js ended with ${code}`)));
  });
}

function summary(way, { starts, draws, puts }) {
  const periods = starts.slice(1).map((t, i) => t - starts[i]);
  const sorted = [...periods].sort((a, b) => a - b);
  const deviations = periods.map(p => Math.abs(p - 10)).sort((a, b) => a - b);
  const mean = periods.reduce((a, b) => a + b, 0) / periods.length;
  const drawn = [...draws].sort((a, b) => a - b);
  return `${way.padEnd(12)} period mean ${mean.toFixed(4)} ms (${((mean / 10 - 1) * 100).toFixed(3)} %), ` +
         `median ${sorted[sorted.length >> 1].toFixed(3)}, p99 deviation ${deviations[Math.floor(deviations.length * 0.99)].toFixed(3)} ms, ` +
         `${periods.filter(p => p > 11).length} more than 1 ms late; drawing median ${(drawn[drawn.length >> 1] * 1000).toFixed(0)} us; ${puts} puts`;
}

async function main() {
  const { server, url } = await serve();
  const args = ["--headless=new"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  try {
    for (let i = 0; i < 2 * runs; i++) {
      const way = i % 2 === 0 ? "page thread" : "worker";
      const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                               protocolTimeout: 120000 });
      try {
        const [page] = await browser.pages();
        const errors = [];
        page.on("pageerror", e => errors.push(e.message));
        await page.goto(url, { waitUntil: "load" });
        if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error("the page is not cross-origin isolated");
        const result = await page.evaluate((w, n) => (w === "worker" ? runInWorker(n) : runOnPage(n)), way, kFrames);
        if (errors.length) throw new Error(`the page failed: ${errors.join("; ")}`);
        console.log(`${summary(way, result)} (load ${os.loadavg()[0].toFixed(2)})`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.kill();
  }
}

main().catch(e => {
  console.error(`web_worker_trial: ${e.message}`);
  process.exit(1);
});
