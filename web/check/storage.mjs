// The page keeps the player's runs and always starts, in Debian's Chromium: what a tab
// stores (its own files only), two tabs each keeping a run, a reload in the middle of a
// year (the run finished: counted in the records), no IndexedDB, an IndexedDB that never
// answers, a damaged file in the service worker's cache (healed on the next load) and a
// damaged or foreign link (a message on the page).
//
//   PORUKATON_CHECK_SITE=SITE node --test storage.mjs
//
// SITE is the built folder (scripts/build-web.sh), served on 127.0.0.1; nothing is asked
// of any other host.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import puppeteer from "puppeteer-core";
import { pageRules } from "./rules.mjs";

const require = createRequire(import.meta.url);
const storage = require("../storage.js");

const site = process.env.PORUKATON_CHECK_SITE || "";
const port = Number(process.env.PORUKATON_STORAGE_PORT || 8761);
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";
const { sceneTitle: SCENE_TITLE, scenePlay: SCENE_PLAY } = pageRules(site);
const DATA = "/home/web_user/.local/share/porukaton";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

function serve(request, response) {
  const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!path.resolve(file).startsWith(path.resolve(site)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                            "Cache-Control": "no-cache" });
  fs.createReadStream(file).pipe(response);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(page, check, seconds, arg) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(check, arg).catch(() => false)) {
      return true;
    }
    await sleep(50);
  }
  return false;
}

let server = null;
let browser = null;

// A page of the site (in `context`, a browser profile of its own), `prepare` run in it
// before any of its scripts; nothing of another host is fetched.
async function open(context, hash = "", prepare = null) {
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  if (prepare) {
    await page.evaluateOnNewDocument(prepare);
  }
  await page.setRequestInterception(true);
  page.on("request", (r) => (new URL(r.url()).hostname === "127.0.0.1" || r.url().startsWith("data:")
    ? r.continue() : r.abort()));
  await page.goto(`http://127.0.0.1:${port}/index.html${hash}`, { waitUntil: "load" });
  return page;
}

const titleRuns = (page, seconds = 30) => waitFor(page, (scene) => window.Module && Module.porukaton &&
  Module.porukaton.scene === scene && Module.porukaton.passes > 10, seconds, SCENE_TITLE);

async function play(page) {
  await page.focus("canvas");
  await page.keyboard.press("z");
  return waitFor(page, (scene) => Module.porukaton.scene === scene, 10, SCENE_PLAY);
}

// The files of the data folder in the browser's store (IndexedDB), path -> text.
function storedFiles(page) {
  return page.evaluate((data) => new Promise((done) => {
    const request = indexedDB.open(data);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) {
        return done({});
      }
      const out = {};
      const cursor = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          return done(out);
        }
        out[at.key] = at.value.contents ? new TextDecoder().decode(at.value.contents) : null;
        at.continue();
      };
    };
    request.onerror = () => done({});
  }), DATA);
}

const replaysIn = (files) => Object.keys(files).filter((p) => p.endsWith(".replay") && files[p]);

before(async () => {
  if (!site) {
    return;
  }
  server = http.createServer(serve);
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
  });
});

after(async () => {
  if (browser) {
    await browser.close();
  }
  if (server) {
    server.close();
  }
});

test("a tab stores only the files it changed or removed", () => {
  const cases = [
    { name: "nothing changed", known: { a: 1 }, local: { a: 1 }, put: [], remove: [] },
    { name: "a new run", known: { d: 1 }, local: { d: 2, "d/r": 2 }, put: ["d", "d/r"], remove: [] },
    { name: "a run trimmed", known: { d: 1, "d/r": 1 }, local: { d: 3 }, put: ["d"], remove: ["d/r"] },
    { name: "another tab's file is neither put nor removed", known: { a: 1 }, local: { a: 1 }, put: [], remove: [] },
    { name: "children removed before their folder", known: { d: 1, "d/a": 1, "d/b": 1 }, local: {},
      put: [], remove: ["d/b", "d/a", "d"] },
  ];
  for (const c of cases) {
    assert.deepEqual(storage.ownChanges(c.known, c.local), { put: c.put, remove: c.remove }, c.name);
  }
});

test("two tabs each keep their own run", { skip: !site }, async () => {
  const context = await browser.createBrowserContext();
  const first = await open(context);
  assert.ok(await titleRuns(first), "the first tab runs its title");
  assert.ok(await play(first), "a game starts in the first tab");
  await sleep(1500);
  // The second tab loads after the first has stored its run, and keeps one of its own.
  const second = await open(context);
  assert.ok(await titleRuns(second), "the second tab runs its title");
  assert.ok(await play(second), "a game starts in the second tab");
  await sleep(1500);
  // The first tab stores again (a snapshot every few seconds, and when it is hidden).
  await sleep(4000);
  await first.evaluate(() => new Promise((done) => Module.porukatonStore(done)));
  const files = await storedFiles(second);
  assert.equal(replaysIn(files).length, 2, "both runs are in the store: " + Object.keys(files).join(", "));
  await context.close();
});

test("a reload in the middle of a year finishes the run: kept, and the records written", { skip: !site }, async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  assert.ok(await titleRuns(page));
  assert.ok(await play(page));
  await sleep(1500);
  await page.reload({ waitUntil: "load" });
  assert.ok(await titleRuns(page), "the title runs again after the reload");
  const files = await storedFiles(page);
  const records = files[DATA + "/records.txt"] || "";
  // A year closed midway is kept as a replay, and the records (which count finished
  // years only) are written for the run: no game among them.
  assert.match(records, /\ngames 0\n/, "the records are written for the run: " + records);
  assert.equal(replaysIn(files).length, 1, "the run is kept: " + Object.keys(files).join(", "));
  await context.close();
});

test("without IndexedDB the game starts and says once that nothing is kept", { skip: !site }, async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, "", () => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
  });
  assert.ok(await titleRuns(page), "the title runs");
  const note = await page.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
  assert.match(note, /not kept in this browser/);
  assert.ok(await play(page), "a game starts");
  await context.close();
});

test("an IndexedDB that never answers holds the page for a few seconds only", { skip: !site }, async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context, "", () => {
    indexedDB.open = () => ({});  // a request that never succeeds nor fails
  });
  const started = Date.now();
  assert.ok(await titleRuns(page, 20), "the title runs");
  const waited = Date.now() - started;
  assert.ok(waited < 4000 + 8000, `the title came ${waited} ms after the load`);
  const note = await page.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
  assert.match(note, /did not answer/);
  await context.close();
});

test("a damaged file in the service worker's cache heals on the next load", { skip: !site }, async () => {
  const context = await browser.createBrowserContext();
  const page = await open(context);
  assert.ok(await titleRuns(page));
  assert.ok(await waitFor(page, () => navigator.serviceWorker.controller !== null ||
    navigator.serviceWorker.ready.then(() => true), 30), "the service worker is ready");
  await waitFor(page, async () => (await caches.keys()).some((n) => n.startsWith("porukaton-")), 30);
  const damaged = await page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith("porukaton-"));
    const cache = await caches.open(name);
    if (!(await cache.match("porukaton.js"))) {
      return false;
    }
    await cache.put("porukaton.js", new Response("this is not the program", {
      headers: { "Content-Type": "text/javascript" } }));
    return true;
  });
  assert.ok(damaged, "the cache held the program, now damaged");
  await page.reload({ waitUntil: "load" });
  assert.ok(await titleRuns(page), "the page runs its title all the same");
  const healed = await page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith("porukaton-"));
    const kept = await (await caches.open(name)).match("porukaton.js");
    return kept ? (await kept.text()).length : 0;
  });
  assert.equal(healed, fs.statSync(path.join(site, "porukaton.js")).size, "the cache holds the program again");
  await context.close();
});

test("a damaged or foreign link gives a message on the page", { skip: !site }, async () => {
  const cases = [
    { name: "foreign", hash: "#https://example.invalid/x" },
    { name: "damaged", hash: "#r1.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await open(context, c.hash);
    const said = await waitFor(page, () => document.getElementById("cover").style.display !== "none" &&
      /This link holds no run the game can play/.test(document.getElementById("status").textContent), 30);
    assert.ok(said, c.name + ": " + await page.$eval("#status", (s) => s.textContent));
    await context.close();
  }
});
