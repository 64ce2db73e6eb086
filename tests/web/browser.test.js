// The browser build, played in Debian's headless Chromium through puppeteer-core: a phone (390 x 844 at a
// device pixel ratio of 3, touch) and a desktop window (1280 x 800, mouse). Run by ./orvello test with
//   ORVELLO_WEB_DIST  the page's folder (build-web/app/dist)
//   ORVELLO_SHOT      the headless shot program, whose pictures the page's frames must equal
// Each test has a browser context of its own, so a fresh storage, unless it says otherwise.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const {execFileSync} = require("node:child_process");
const puppeteer = require("puppeteer-core");

const dist = process.env.ORVELLO_WEB_DIST;
const shotProgram = process.env.ORVELLO_SHOT;
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const desktop = {width: 1280, height: 800, deviceScaleFactor: 1};
const clock = "1700000000";  // the same words and letters in the page and in the headless shot

// The page's folder, and the same with a pack or word sets that fail, under their own prefixes.
let server;
let origin;
const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json"};
function serve(request, response) {
  const url = new URL(request.url, "http://x");
  let [, kind, rest] = url.pathname.match(/^\/(good|missing|damaged|noset)(\/.*)$/) || [];
  if (!kind) { response.writeHead(404).end(); return; }
  if (rest === "/") rest = "/index.html";
  const file = path.join(dist, path.normalize(rest));
  const fails = (kind === "missing" && rest === "/orvello.data") || (kind === "noset" && rest.startsWith("/dictionary/"));
  if (!file.startsWith(dist) || fails || !fs.existsSync(file)) { response.writeHead(404).end(); return; }
  let body = fs.readFileSync(file);
  if (kind === "damaged" && rest === "/orvello.data") { body = Buffer.from(body); body[body.length >> 1] ^= 0xff; }
  response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"}).end(body);
}

let browser;
let profile;
before(async () => {
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = "http://127.0.0.1:" + server.address().port;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "orvello-chromium-"));
  const args = ["--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile];
  // Chromium's sandbox cannot start as root (CI runs as root); anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({executablePath: process.env.ORVELLO_CHROMIUM || "/usr/bin/chromium",
                                    headless: true, args});
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) fs.rmSync(profile, {recursive: true, force: true});
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page in a context of its own (or the one given), whose console errors and page errors are collected.
async function open(viewport, query = "", {context, kind = "good", beforeLoad} = {}) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.on("console", (m) => { if (m.type() === "error") page.problems.push("console: " + m.text()); });
  page.on("pageerror", (e) => page.problems.push("page: " + e.message));
  await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(origin + "/" + kind + "/" + query);
  page.context = context;
  return page;
}

// The page's own state: "loading", "running" or "error".
const pageState = (page) => page.evaluate(() => window.orvelloPage && orvelloPage.state);

// Asks the running game; the probes answer in the canvas's pixels, which these turn into the page's.
async function probe(page, what, arg) {
  return page.evaluate((what, arg) => {
    if (!window.orvelloPage || orvelloPage.state !== "running") return undefined;
    const ptr = arg === undefined ? Module["_orvello_probe_" + what]() : Module["_orvello_probe_" + what](allocateUTF8(arg));
    const text = UTF8ToString(ptr);
    Module._free(ptr);
    if (what === "screen") return text;
    const value = JSON.parse(text);
    const scale = Module.canvas.clientWidth / Module.canvas.width;
    const css = (p) => [p[0] * scale, p[1] * scale];
    if (Array.isArray(value)) return css(value);
    if (value && value.tiles) for (const tile of value.tiles) tile.at = css(tile.at);
    return value;
  }, what, arg);
}

async function waitFor(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error("waited " + seconds + " s for " + what);
    await sleep(100);
  }
}

const waitForScreen = (page, name, seconds) =>
  waitFor("the screen " + name, async () => (await probe(page, "screen")) === name, seconds);

// A tap where the player's finger (or mouse) would go.
async function tap(page, at) {
  if (page.viewport().hasTouch) await page.touchscreen.tap(at[0], at[1]);
  else await page.mouse.click(at[0], at[1]);
}

// Spells word on the running board by tapping its free tiles one by one. A tap that a guide takes instead
// (it closes a guide stage and plays nothing) is made again.
async function spell(page, word, beforeLastTap) {
  const letters = [...word];
  for (let i = 0; i < letters.length; i++) {
    if (i === letters.length - 1 && beforeLastTap) await beforeLastTap();
    let done = false;
    for (let attempt = 0; attempt < 8 && !done; attempt++) {
      const board = await probe(page, "board");
      assert.ok(board, "a board shows");
      const tile = board.tiles.find((t) => !t.inRow && t.letter.toLowerCase() === letters[i].toLowerCase());
      assert.ok(tile, "a free tile " + letters[i] + " for " + word + " on " + JSON.stringify(board));
      await tap(page, tile.at);
      // Any change of the row took the tap: the last letter's row may be judged and emptied at once.
      done = await waitFor("the tile in the row", async () => {
        const now = await probe(page, "board");
        return !now || now.word !== board.word || now.row !== board.row;
      }, 1).catch(() => false);
    }
    assert.ok(done, "the tile " + letters[i] + " of " + word + " reached the row");
  }
}

// A real word of the language made of the target's letters that is not the target itself.
async function anagramOf(page, word) {
  // In the board's own letters: the game judges the row as its tiles spell it.
  const letters = [...word];
  const seen = new Set();
  const permute = (rest, prefix, out) => {
    if (!rest.length) { out.push(prefix); return; }
    for (let i = 0; i < rest.length; i++) permute([...rest.slice(0, i), ...rest.slice(i + 1)], prefix + rest[i], out);
  };
  const all = [];
  permute(letters, "", all);
  for (const candidate of all) {
    if (candidate === word || seen.has(candidate)) continue;
    seen.add(candidate);
    if (await page.evaluate((w) => Module._orvello_probe_word(allocateUTF8(w)), candidate)) return candidate;
  }
  return null;
}

const readSave = (page) => page.evaluate(() => {
  try { return FS.readFile("/data/user.json", {encoding: "utf8"}); } catch (e) { return null; }
});

// Plays the first-run word on the menu, which opens the first level.
async function playFirstRun(page) {
  await waitForScreen(page, "play");
  const board = await waitFor("the first-run board", () => probe(page, "board"));
  await spell(page, board.word);
  await waitForScreen(page, "main_game");
}

test("a phone plays the first-run word and the first level by touch; a wrong word shakes, a real word counts",
     async () => {
  const page = await open(phone);
  await playFirstRun(page);
  // The level's words: the first spelled backwards (wrong) first, then an anagram, then each as it comes.
  // The level lays its first word out again when its screen has come in: a word that stays half a second.
  let board = await waitFor("the level's board", async () => {
    const b = await probe(page, "board");
    if (!b || !b.tiles.length) return null;
    await sleep(500);
    const again = await probe(page, "board");
    return again && again.word === b.word ? again : null;
  });
  const target = board.word;
  const wrong = [...target].reverse().join("");
  if (wrong !== target && !(await page.evaluate((w) => Module._orvello_probe_word(allocateUTF8(w)), wrong))) {
    // Where each tile is at every animation frame while the wrong word is answered, from its last tap on.
    await spell(page, wrong, () => page.evaluate(() => {
      window.tilePositions = [];
      const look = () => {
        const ptr = Module._orvello_probe_board();
        const now = JSON.parse(UTF8ToString(ptr));
        Module._free(ptr);
        if (now) tilePositions.push(now.tiles.map((t) => t.at));
        if (tilePositions.length < 120) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }));
    // The tiles shake, then go home: the row empties and the word is still the one asked.
    let b;
    await waitFor("the tiles to go home", async () => {
      b = await probe(page, "board");
      return b.word === target && !b.tiles.some((t) => t.inRow);
    }, 5).catch((error) => { throw new Error(error.message + ": " + JSON.stringify(b)); });
    // A shaken tile stands at more places than its home, its cell and the way between: it goes back and
    // forth, so its x turns round at least twice.
    await waitFor("a second of looks", () => page.evaluate(() => tilePositions.length >= 60), 5);
    const turns = await page.evaluate(() => {
      let most = 0;
      for (let k = 0; tilePositions.length && k < tilePositions[0].length; k++) {
        const xs = tilePositions.map((p) => p[k][0]);
        let turn = 0, last = 0;
        for (let i = 1; i < xs.length; i++) {
          const step = Math.sign(xs[i] - xs[i - 1]);
          if (step && last && step !== last) turn++;
          if (step) last = step;
        }
        most = Math.max(most, turn);
      }
      return most;
    });
    assert.ok(turns >= 2, "the tiles shook when the wrong word was answered (x turned " + turns + " times)");
    board = await probe(page, "board");
    assert.equal(board.word, target, "a wrong word does not count");
  }
  const other = await anagramOf(page, target);
  let words = 0;
  if (other) {
    await spell(page, other);
    await waitFor("the next word", async () => (await probe(page, "board")).word !== target, 5);
    words++;
  }
  // The rest of the ten words, as they come; the win dialog follows the tenth.
  while (words < 10) {
    const b = await waitFor("a word to spell", async () => {
      const now = await probe(page, "board");
      return now && now.tiles.length && !now.tiles.some((t) => t.inRow) ? now : null;
    }, 10);
    await spell(page, b.word);
    words++;
    if (words < 10) await waitFor("the next word", async () => (await probe(page, "board")).word !== b.word, 5);
  }
  await waitFor("the win dialog", () => probe(page, "node", "BTN_CONTINUE"), 10);
  const save = await waitFor("the saved win", async () => {
    const text = await readSave(page);
    return text && /"e_nature","lang":"en","locked":"0","stars":\[[1-3]/.test(text) ? text : null;
  });
  assert.match(save, /"FIRST_TIME_PLAY":"0"/);
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

test("progress survives a reload; a second tab's context and cleared storage start fresh", async () => {
  const page = await open(phone);
  await playFirstRun(page);
  // The page writes its folder back by itself: the save is in IndexedDB before the reload.
  await waitFor("the save in the browser's storage", () => page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open("/data");
    request.onerror = () => resolve(false);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(false); return; }
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/user.json");
      get.onsuccess = () => {
        db.close();
        const entry = get.result;
        resolve(!!entry && /"FIRST_TIME_PLAY":"0"/.test(new TextDecoder().decode(entry.contents)));
      };
      get.onerror = () => { db.close(); resolve(false); };
    };
  })), 10);
  await page.reload();
  await waitForScreen(page, "play");
  assert.match(await readSave(page), /"FIRST_TIME_PLAY":"0"/, "the reloaded page read the stored save");

  const other = await open(phone);
  await waitForScreen(other, "play");
  assert.doesNotMatch((await readSave(other)) || "", /"FIRST_TIME_PLAY":"0"/, "another context has no save");
  await other.context.close();

  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.deleteDatabase("/data");
    request.onsuccess = request.onerror = request.onblocked = resolve;
  }));
  await page.reload();
  await waitForScreen(page, "play");
  assert.doesNotMatch((await readSave(page)) || "", /"FIRST_TIME_PLAY":"0"/, "cleared storage starts fresh");
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

// Compares two PNG pictures in the browser: the largest channel difference per pixel, its mean, and the
// share of pixels off by more than 24 (as the window tests measure GL against the software renderer).
async function difference(a, b) {
  const page = await (await browser.createBrowserContext()).newPage();
  const result = await page.evaluate(async (a, b) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return {size: [x.width, x.height, y.width, y.height]};
    let sum = 0, far = 0, max = 0, off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(x.data[i + c] - y.data[i + c]));
      sum += worst;
      max = Math.max(max, worst);
      if (worst > 0) off++;
      if (worst > 24) far++;
    }
    const pixels = x.data.length / 4;
    return {mean: sum / pixels, farShare: far / pixels, max, offShare: off / pixels};
  }, a.toString("base64"), b.toString("base64"));
  await page.browserContext().close();
  return result;
}

// The software renderer draws the headless shot's pixels but for a few edge pixels of text, one step apart:
// FreeType built for wasm rounds a handful of coverage values otherwise than the machine's own build.
const softwareClose = (d) => d.max <= 1 && d.offShare < 0.00005;
const glClose = (d) => d.mean < 1.0 && d.farShare < 0.0002;
for (const [renderer, close] of [["software", softwareClose], ["gl", glClose]]) {
  for (const [name, start, frames] of [["menu", "", 60], ["level", "e_nature:0", 90]]) {
    test(`the ${name} drawn by the ${renderer} renderer equals the headless shot of the same moment`, async () => {
      const query = `?renderer=${renderer}&frames=${frames}&clock=${clock}&screenshot=/shot.png` +
                    (start ? "&start=" + start : "");
      const page = await open(phone, query);
      await waitFor("the counted frames", () => page.evaluate(() => window.orvelloPage && orvelloPage.framesDone), 30);
      const shown = Buffer.from(await page.evaluate(() => Array.from(FS.readFile("/shot.png"))));
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "orvello-shot-"));
      const expected = path.join(dir, "shot.png");
      const startArgs = start ? ["--start", start] : [];
      execFileSync(shotProgram, ["shot", expected, "--frames", String(frames), "--window", "1170x2532",
                                 "--clock", clock, ...startArgs], {stdio: "ignore"});
      const d = await difference(shown, fs.readFileSync(expected));
      if (!close(d)) fs.copyFileSync(path.join(dir, "shot.png"), path.join(os.tmpdir(), `orvello-web-${name}-${renderer}-expected.png`));
      if (!close(d)) fs.writeFileSync(path.join(os.tmpdir(), `orvello-web-${name}-${renderer}-shown.png`), shown);
      fs.rmSync(dir, {recursive: true, force: true});
      assert.ok(close(d), `${name} (${renderer}) differs from the headless shot: ${JSON.stringify(d)}; pictures in ${os.tmpdir()}`);
      assert.deepEqual(page.problems, []);
      await page.context.close();
    });
  }
}

test("a rotation keeps the board whole", async () => {
  const page = await open(phone);
  await waitForScreen(page, "play");
  const inside = async (w, h) => {
    const board = await waitFor("the board", () => probe(page, "board"));
    return board.tiles.every((t) => t.at[0] > 0 && t.at[0] < w && t.at[1] > 0 && t.at[1] < h);
  };
  assert.ok(await inside(390, 844));
  await page.setViewport({...phone, width: 844, height: 390});
  await waitFor("the canvas to follow", () => page.evaluate(() => Module.canvas.width === 844 * 3 && Module.canvas.height === 390 * 3), 5);
  await sleep(300);
  assert.ok(await inside(844, 390), "every tile is on the turned screen");
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

test("a desktop window plays the first-run word with the mouse", async () => {
  const page = await open(desktop);
  await playFirstRun(page);
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

test("refused storage: the game plays and says that progress is not saved", async () => {
  const page = await open(phone, "", {beforeLoad: () => {
    Object.defineProperty(window, "indexedDB", {get: () => { throw new Error("storage refused"); }});
  }});
  await waitForScreen(page, "play");
  await waitFor("the failed-save message", () => probe(page, "node", "BTN_OK"), 10);
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

test("what cannot run is said in words on the page", async () => {
  for (const [kind, beforeLoad, words] of [
    ["missing", undefined, /missing/],
    ["damaged", undefined, /damaged/],
    ["good", () => { delete window.WebAssembly; }, /WebAssembly/],
  ]) {
    const page = await open(phone, "", {kind, beforeLoad});
    await waitFor("the error state of " + kind, async () => (await pageState(page)) === "error", 10);
    const text = await page.evaluate(() => document.getElementById("status").innerText);
    assert.match(text, words);
    assert.ok(await page.evaluate(() => !document.getElementById("status").hidden), "the message shows");
    await page.context.close();
  }
});

test("a word set that cannot be fetched is told and the game goes on with its own words", async () => {
  const page = await open(phone, "", {kind: "noset"});
  await waitForScreen(page, "play");
  await waitFor("the notice", () => page.evaluate(() => !document.getElementById("notice").hidden), 10);
  const board = await waitFor("the first-run board", () => probe(page, "board"));
  await spell(page, board.word);
  await waitForScreen(page, "main_game");
  await page.context.close();
});
