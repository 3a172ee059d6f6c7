// What every check of the page shares: the small static server (127.0.0.1 only, on a port
// the system picks), Debian's Chromium driven by puppeteer-core, the page opener (a
// window of 1280 x 800 or an emulated device; nothing of another host is fetched, and
// any such request is noted), waits on the page's published state (Module.porukaton,
// the page's data attributes, its refreshes) instead of fixed sleeps, and the small
// measures of the page's boxes.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer, { KnownDevices } from "puppeteer-core";
import { pageRules } from "../rules.mjs";

export { KnownDevices };

// The game's scene numbers, from the built page's own copy of the game's numbers.
const rules = process.env.PORUKATON_CHECK_SITE ? pageRules(process.env.PORUKATON_CHECK_SITE) : {};
export const SCENE_TITLE = rules.sceneTitle;
export const SCENE_PLAY = rules.scenePlay;
export const SCENE_CLEAR = rules.sceneEnding;
export const SETTINGS = "/home/web_user/.config/porukaton";
export const DATA = "/home/web_user/.local/share/porukaton";
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";

// What scripts/check-web.sh gives the checks.
export const env = {
  site: process.env.PORUKATON_CHECK_SITE || "",
  assets: process.env.PORUKATON_CHECK_ASSETS || "",          // the pictures the site was packed from
  replay: process.env.PORUKATON_CHECK_REPLAY || "",          // a replay of a cleared year (Linux runner)
  clearPass: Number(process.env.PORUKATON_CHECK_CLEAR_PASS || -1),  // the pass it reaches the clear at
  link: process.env.PORUKATON_CHECK_LINK ? fs.readFileSync(process.env.PORUKATON_CHECK_LINK, "utf8").trim() : "",
  shots: process.env.PORUKATON_CHECK_OUTPUT || "",           // where screenshots go
  secondSite: process.env.PORUKATON_CHECK_SECOND_SITE || "",  // a second build, one file changed
  version: process.env.PORUKATON_CHECK_VERSION || "",        // the version the footer names
  figures: process.env.PORUKATON_CHECK_FIGURES === "1",      // also the slowed-down phone's figure
  part: process.env.PORUKATON_CHECK_PART || "",              // "title": the title's checks only
  board: process.env.PORUKATON_CHECK_BOARD || "",            // the porukaton-board program
  keptClear: process.env.PORUKATON_CHECK_KEPT_CLEAR || "",   // a cleared year as the game keeps it (its header)
};

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".replay": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
};

// The server of one check: `site` is the folder served at /; `files` maps a path to a
// file outside it, `folders` a path prefix to a folder. While `offline` every request
// fails as without a network; `held` (path -> ms) holds files back as a slow network
// would. `site` may be changed to serve another build.
export function makeServer(site, { files = {}, folders = {} } = {}) {
  const served = { site, offline: false, held: {}, port: 0, origin: "", server: null };
  function answer(request, response) {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    let file = files[name] || null;
    let root = file ? path.dirname(file) : served.site;
    for (const [prefix, folder] of Object.entries(folders)) {
      if (!file && name.startsWith(prefix)) {
        file = path.join(folder, name.slice(prefix.length));
        root = folder;
      }
    }
    file = file || path.join(served.site, name === "/" ? "index.html" : name);
    if (!path.resolve(file).startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(response);
  }
  served.start = async () => {
    served.server = http.createServer((request, response) => {
      if (served.offline) {
        request.socket.destroy();
        return;
      }
      const ms = served.held[new URL(request.url, "http://127.0.0.1").pathname] || 0;
      ms > 0 ? setTimeout(() => answer(request, response), ms) : answer(request, response);
    });
    await new Promise((done) => served.server.listen(0, "127.0.0.1", done));
    served.port = served.server.address().port;
    served.origin = `http://127.0.0.1:${served.port}`;
  };
  served.close = () => new Promise((done) => (served.server ? served.server.close(done) : done()));
  return served;
}

export async function launchBrowser(extra = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", ...extra],
  });
}

// One check's server and browser, started before its tests and stopped after them, and
// the requests its pages made of other hosts (`foreign`).
export function useSite(site, serverSetup = {}, browserArgs = []) {
  const h = { server: makeServer(site, serverSetup), browser: null, foreign: [] };
  before(async () => {
    if (!site) {
      return;  // a check's tests that need no page still run
    }
    assert.ok(fs.existsSync(path.join(site, "index.html")), `the built site is at ${site}`);
    await h.server.start();
    h.browser = await launchBrowser(browserArgs);
  });
  after(async () => {
    await h.browser?.close();
    await h.server.close();
  });
  h.open = (query = "", setup = {}) => openPage(h, query, setup);
  return h;
}

// A page of the site; `setup.device` emulates a device (a 1280 x 800 window without, or
// `setup.viewport`); `setup.intercept` false lets the service worker answer (the
// browser's request interception goes round it): other hosts are then only noted;
// `setup.waitUntil` "domcontentloaded" returns before the page's load event;
// `setup.context` opens it in that browser context; `setup.prepare` runs in the page
// before any of its scripts; `setup.before(page)` before it loads. The page's question
// before it is left during a year (beforeunload) is answered "leave", as a player who
// means to reload would, unless `setup.dialogs` is "own" (the check answers them).
export async function openPage(h, query, setup = {}) {
  const page = await (setup.context || h.browser).newPage();
  if (setup.device) {
    await page.emulate(setup.device);
  } else {
    await page.setViewport(setup.viewport || { width: 1280, height: 800 });
  }
  if (setup.prepare) {
    await page.evaluateOnNewDocument(setup.prepare);
  }
  if (setup.before) {
    await setup.before(page);
  }
  const intercept = setup.intercept !== false;
  await page.setRequestInterception(intercept);
  page.on("request", (request) => {
    const url = new URL(request.url());
    const elsewhere = url.protocol !== "data:" && url.protocol !== "blob:" && url.hostname !== "127.0.0.1";
    if (elsewhere) {
      h.foreign.push(request.url());
    }
    if (intercept) {
      elsewhere ? request.abort() : request.continue();
    }
  });
  page.on("console", (message) => {
    if ((message.type() === "warn" || message.type() === "error") && !message.text().startsWith("Failed to load")) {
      console.log(`  page: ${message.text()}`);
    }
  });
  page.on("response", (response) => {
    if (response.status() >= 400) {
      console.log(`  page: ${response.status()} for ${response.url()}`);
    }
  });
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  if (setup.dialogs !== "own") {
    page.on("dialog", (dialog) => (dialog.type() === "beforeunload" ? dialog.accept() : dialog.dismiss()));
  }
  const started = Date.now();
  await page.goto(`${h.server.origin}/index.html${query}`, { waitUntil: setup.waitUntil || "load" });
  return { page, started };
}

// A check said on a line of its own ("ok: …" or "FAIL: …"), and asserted.
export function check(ok, what, detail = "") {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  assert.ok(ok, what + (detail ? " (" + detail + ")" : ""));
  return ok;
}

// True once `test` (run in the page with `arg`) holds, false after `seconds`: asked at
// every 50 ms. A test that throws (the game not yet there) is false, and the page may
// load again meanwhile (a new build, a restart): the wait goes on in it.
export async function waitFor(page, test, seconds, arg) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await page.evaluate(test, arg).catch(() => false)) {
      return true;
    }
    if (Date.now() > end || page.isClosed()) {
      return false;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

// True once `test` (run here) holds, false after `seconds`.
export async function until(test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) {
      return true;
    }
    if (Date.now() > end) {
      return false;
    }
    await new Promise((done) => setTimeout(done, 50));
  }
}

export const state = (page) => page.evaluate(() => Object.assign({}, Module.porukaton));

// The title runs: its scene published and passes run.
export const titleRuns = (page, seconds = 60) => waitFor(page, (scene) => window.Module && Module.porukaton &&
  Module.porukaton.scene === scene && Module.porukaton.passes > 10, seconds, SCENE_TITLE);
export const sceneIs = (page, scene, seconds = 10) =>
  waitFor(page, (s) => window.Module && Module.porukaton && Module.porukaton.scene === s, seconds, scene);

// `n` more passes of the game run.
export async function passesOn(page, n, seconds = 30) {
  const from = await page.evaluate(() => Module.porukaton.passes);
  return waitFor(page, ([f, k]) => Module.porukaton.passes >= f + k, seconds, [from, n]);
}

// `n` of the page's refreshes (the game reads its input and runs in each).
// A page that goes to another address meanwhile has no more refreshes to wait for.
export const frames = (page, n = 2) => page.evaluate((count) => new Promise((done) => {
  let left = count;
  (function next() {
    if (left-- <= 0) {
      done();
    } else {
      requestAnimationFrame(next);
    }
  })();
}), n).catch((error) => {
  if (!/Execution context was destroyed|navigation/i.test(error.message)) {
    throw error;
  }
});

// A key held over a few of the page's refreshes and let go, so that the game sees it
// go down and up again in passes of its own (also while it stands still in a menu).
export async function press(page, key) {
  await page.keyboard.down(key);
  await frames(page, 3);
  await page.keyboard.up(key);
  await frames(page, 3);
}

// The passes the game runs in `seconds` (a measure, not a wait for something).
export const passesIn = (page, seconds) => page.evaluate(async (ms) => {
  const start = Module.porukaton.passes;
  await new Promise((done) => setTimeout(done, ms));
  return Module.porukaton.passes - start;
}, seconds * 1000);

// The files of one of the game's folders in the browser's store (IndexedDB), path -> text.
export function storedFiles(page, folder = DATA) {
  return page.evaluate((db) => new Promise((done) => {
    const request = indexedDB.open(db);
    request.onsuccess = () => {
      const opened = request.result;
      if (!opened.objectStoreNames.contains("FILE_DATA")) {
        opened.close();
        return done({});
      }
      const out = {};
      const cursor = opened.transaction(["FILE_DATA"]).objectStore("FILE_DATA").openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          opened.close();
          return done(out);
        }
        out[at.key] = at.value.contents ? new TextDecoder().decode(at.value.contents) : null;
        at.continue();
      };
    };
    request.onerror = () => done({});
  }), folder);
}
export const replaysIn = (files) => Object.keys(files).filter((p) => p.endsWith(".replay") && files[p]);

// Screenshots go to `folder` (none without), named after `name`.
export async function screenshot(page, folder, name) {
  if (folder) {
    fs.mkdirSync(folder, { recursive: true });
    await page.screenshot({ path: path.join(folder, name.replace(/[^A-Za-z0-9]+/g, "-") + ".png") });
  }
}

// Where the picture, the help and the controls are, as the page shows them (CSS pixels).
export function measure(page) {
  return page.evaluate(() => {
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      const shown = getComputedStyle(element).display !== "none" && r.width > 0;
      return { x: r.left, y: r.top, width: r.width, height: r.height, shown };
    };
    const byId = (id) => document.getElementById(id);
    const root = document.documentElement;
    const side = byId("side");
    return {
      view: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: Math.max(root.scrollWidth, document.body.scrollWidth),
                height: Math.max(root.scrollHeight, document.body.scrollHeight) },
      picture: rect(byId("canvas")), mode: document.body.dataset.layout, fill: document.body.dataset.fill,
      side: Object.assign(rect(side), { scrollHeight: side.scrollHeight, clientHeight: side.clientHeight }),
      controls: ["stick", "shot", "cancel", "pause"].map((id) => Object.assign(rect(byId(id)), { id })),
    };
  });
}

export const overlap = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
  a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
export const onScreen = (box, view) => box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= view.width + 0.5 &&
  box.y + box.height <= view.height + 0.5;
export const size = (box) => `${box.width.toFixed(0)} x ${box.height.toFixed(0)}`;

// Touch points through the browser's own touch events.
export function toucher(client) {
  return (type, points) => client.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((t) => ({ x: t.x, y: t.y, id: t.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}
// A tap: down over a few refreshes, then up.
export async function tap(page, touch, point) {
  await touch("touchStart", [point]);
  await frames(page, 3);
  await touch("touchEnd", []);
  await frames(page, 2);
}

export function centreOf(page, id) {
  return page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2 };
  }, id);
}

// A phone of the given size.
export const phone = (name, width, height, dpr, landscape) => ({
  name, userAgent: KnownDevices["iPhone SE"].userAgent,
  viewport: { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true, isLandscape: landscape },
});

// The share of the pixels in the rectangle whose colour matches the reference picture's
// (drawn with its top-left corner at dx, dy) within a small tolerance, and how many are
// white where the reference is not.
export function compare(page, reference, dx, dy, rect) {
  return page.evaluate(async ({ reference, dx, dy, rect }) => {
    const picture = await createImageBitmap(await (await fetch(reference)).blob());
    const scratch = new OffscreenCanvas(640, 480);
    const context = scratch.getContext("2d");
    context.drawImage(picture, dx, dy);
    const want = context.getImageData(rect.x, rect.y, rect.w, rect.h).data;
    const got = document.getElementById("canvas").getContext("2d").getImageData(rect.x, rect.y, rect.w, rect.h).data;
    let same = 0;
    let white = 0;
    for (let i = 0; i < got.length; i += 4) {
      const close = Math.abs(got[i] - want[i]) <= 8 && Math.abs(got[i + 1] - want[i + 1]) <= 8 &&
        Math.abs(got[i + 2] - want[i + 2]) <= 8;
      same += close ? 1 : 0;
      const isWhite = got[i] >= 240 && got[i + 1] >= 240 && got[i + 2] >= 240;
      const wasWhite = want[i] >= 240 && want[i + 1] >= 240 && want[i + 2] >= 240;
      white += isWhite && !wasWhite ? 1 : 0;
    }
    return { same: same / (got.length / 4), white };
  }, { reference, dx, dy, rect });
}

// The last test of a check: its pages asked nothing of any other host.
export function noForeign(h) {
  check(h.foreign.length === 0, "no request to any other host", h.foreign.slice(0, 3).join(" "));
}
