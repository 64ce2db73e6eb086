// The browser build's figures, printed, not asserted (./orvello bench --web): what a first visit in
// English transfers (gzip), when the play menu shows after navigation on 127.0.0.1, a steady level frame,
// frames drawn per second with nothing moving, and the wasm heap. ORVELLO_WEB_DIST names the page's folder.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const dist = process.env.ORVELLO_WEB_DIST;
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json"};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let sent = 0;

(async () => {
  // Served gzipped, as a web server would, so the bytes counted are those a visit transfers.
  const server = http.createServer((request, response) => {
    const rest = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(dist, path.normalize(rest === "/" ? "/index.html" : rest));
    if (!file.startsWith(dist) || !fs.existsSync(file)) { response.writeHead(404).end(); return; }
    const body = zlib.gzipSync(fs.readFileSync(file), {level: 9});
    sent += body.length;
    response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                             "Content-Encoding": "gzip"}).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = "http://127.0.0.1:" + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orvello-bench-"));
  const args = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: process.env.ORVELLO_CHROMIUM || "/usr/bin/chromium",
                                          headless: true, args});
  const screen = (page) => page.evaluate(() => {
    if (!window.orvelloPage || orvelloPage.state !== "running") return "";
    const ptr = Module._orvello_probe_screen();
    const name = UTF8ToString(ptr);
    Module._free(ptr);
    return name;
  });
  const measure = async (query) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    sent = 0;
    const start = Date.now();
    await page.goto(origin + "/" + query);
    while ((await screen(page)) !== "play" && Date.now() - start < 30000) await sleep(10);
    const menu = Date.now() - start;
    await sleep(2000);  // the menu's entrance and the word set's fetch
    return {context, page, menu, bytes: sent};
  };

  const first = await measure("?lang=en");
  // Nothing moves on a level paused by its dialog: frames drawn over 3 s.
  const level = await measure("?lang=en&start=e_nature:0:pause");
  await sleep(1500);
  const drawnBefore = await level.page.evaluate(() => Module.orvelloFramesDrawn || 0);
  await sleep(3000);
  const idleFps = ((await level.page.evaluate(() => Module.orvelloFramesDrawn || 0)) - drawnBefore) / 3;
  // A running level's steady frame: the time of each step of the loop, over 3 s.
  const running = await measure("?lang=en&start=e_nature:0");
  const steps = await running.page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { times.push(performance.now() - began); };
    setTimeout(() => resolve(times), 3000);
  }));
  steps.sort((a, b) => a - b);
  const median = steps[Math.floor(steps.length / 2)] || 0;
  const heap = await running.page.evaluate(() => Module.HEAPU8.length);

  const row = (what, value, goal) => console.log(what.padEnd(52) + value.padStart(14) + "   goal " + goal);
  console.log("== the browser build (headless Chromium, 390 x 844 at DPR 3)");
  row("first visit in English, transferred (gzip)", (first.bytes / 1048576).toFixed(2) + " MiB", "<= 5 MB");
  row("navigation to the play menu shown", first.menu + " ms", "<= 1500 ms");
  row("steady level frame (median step, " + steps.length + " steps)", median.toFixed(2) + " ms", "<= 4 ms");
  row("frames drawn per second with nothing moving", idleFps.toFixed(1), "0");
  row("wasm heap", (heap / 1048576).toFixed(0) + " MiB", "<= 96 MB");
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
})().catch((error) => { console.error(error); process.exit(1); });
