// Serves a folder over HTTP on 127.0.0.1 with the headers that make the page
// cross-origin isolated (COOP same-origin, COEP require-corp), which give
// the program the browser's finest clock. Only GET and HEAD, only files
// inside the folder.
//   node scripts/serve-web.js DIR PORT     PORT 0 picks a free one
// Prints "serving DIR at http://127.0.0.1:PORT/" once it listens.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const [dir, portText] = process.argv.slice(2);
if (!dir || portText === undefined) {
  console.error("usage: node scripts/serve-web.js DIR PORT");
  process.exit(2);
}
const root = path.resolve(dir);
if (!fs.existsSync(path.join(root, "index.html"))) {
  console.error(`serve-web: no index.html in ${root} (scripts/build-web.sh makes it)`);
  process.exit(1);
}
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

const server = http.createServer((request, response) => {
  const headers = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
  };
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, headers).end();
    return;
  }
  let name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    response.writeHead(403, headers).end();
    return;
  }
  fs.readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404, headers).end();
      return;
    }
    headers["Content-Type"] = types[path.extname(file)] || "application/octet-stream";
    response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
  });
});
server.on("error", error => {
  console.error(`serve-web: cannot listen on port ${portText}: ${error.message}`);
  process.exit(1);
});
server.listen(Number(portText), "127.0.0.1", () => {
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
