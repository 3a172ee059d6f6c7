// The page keeps the player's runs and always starts, in Debian's Chromium: what a tab
// stores (its own files only), two tabs each keeping a run, a reload in the middle of a
// year (the run finished: counted in the records), no IndexedDB, an IndexedDB that never
// answers, a damaged file in the service worker's cache (healed on the next load) and a
// damaged or foreign link (a message on the page).
//
//   PORUKATON_CHECK_SITE=SITE node --test storage.test.mjs
//
// SITE is the built folder (scripts/build-web.sh), served on 127.0.0.1; nothing is asked
// of any other host.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import {
  DATA, SCENE_PLAY, env, noForeign, passesOn, press, replaysIn, sceneIs, storedFiles, titleRuns as runs, until,
  useSite, waitFor,
} from "./lib/harness.mjs";

const require = createRequire(import.meta.url);
const storage = require("../storage.js");

const site = env.site;
const h = useSite(site);

// A page of the site (in `context`, a browser profile of its own), `prepare` run in it
// before any of its scripts; nothing of another host is fetched.
const open = async (context, hash = "", prepare = null) => (await h.open(hash, { context, prepare })).page;
const titleRuns = (page, seconds = 30) => runs(page, seconds);

async function play(page) {
  await page.focus("canvas");
  await press(page, "z");
  return sceneIs(page, SCENE_PLAY, 10);
}

// A year under way: a second and a half of its passes.
const yearUnderWay = (page) => passesOn(page, 90);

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
  const context = await h.browser.createBrowserContext();
  const first = await open(context);
  assert.ok(await titleRuns(first), "the first tab runs its title");
  assert.ok(await play(first), "a game starts in the first tab");
  await yearUnderWay(first);
  // The second tab loads after the first has stored its run, and keeps one of its own.
  assert.ok(await until(async () => replaysIn(await storedFiles(first)).length === 1, 30),
            "the first tab's run is stored");
  const second = await open(context);
  assert.ok(await titleRuns(second), "the second tab runs its title");
  assert.ok(await play(second), "a game starts in the second tab");
  await yearUnderWay(second);
  // The second tab's run stored (a snapshot every few seconds, and when it is hidden),
  // then the first tab stores again.
  await until(async () => replaysIn(await storedFiles(second)).length === 2, 30);
  await first.evaluate(() => new Promise((done) => Module.porukatonStore(done)));
  const files = await storedFiles(second);
  assert.equal(replaysIn(files).length, 2, "both runs are in the store: " + Object.keys(files).join(", "));
  await context.close();
});

test("a reload in the middle of a year finishes the run: kept, and the records written", { skip: !site }, async () => {
  const context = await h.browser.createBrowserContext();
  const page = await open(context);
  assert.ok(await titleRuns(page));
  assert.ok(await play(page));
  await yearUnderWay(page);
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
  const context = await h.browser.createBrowserContext();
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
  const context = await h.browser.createBrowserContext();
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
  const context = await h.browser.createBrowserContext();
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
    const context = await h.browser.createBrowserContext();
    const page = await open(context, c.hash);
    const said = await waitFor(page, () => document.getElementById("cover").style.display !== "none" &&
      /This link holds no run the game can play/.test(document.getElementById("status").textContent), 30);
    assert.ok(said, c.name + ": " + await page.$eval("#status", (s) => s.textContent));
    await context.close();
  }
});

test("no request to any other host", { skip: !site }, () => noForeign(h));
