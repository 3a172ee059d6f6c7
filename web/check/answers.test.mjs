// The page answers at once whatever the player presses: a share link opened in a fresh
// browser plays in the theatre, and Space, Z and the pause key (Escape), pressed in the
// theatre and on the title, each leave the page answering a script within a second.
// A run that stands still (the theatre paused, the pause menu open) is a state of the
// game's pass, so the page's callback always returns.
//
//   PORUKATON_CHECK_SITE=build-web/site PORUKATON_CHECK_LINK=FILE node --test answers.test.mjs
//
// The folder is served on 127.0.0.1 (PORUKATON_CHECK_PORT + 1); nothing else is asked for.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { pageRules } from "./rules.mjs";

const site = process.env.PORUKATON_CHECK_SITE || "";
const linkPath = process.env.PORUKATON_CHECK_LINK || "";
const port = Number(process.env.PORUKATON_CHECK_PORT || 8751) + 1;
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";
const { sceneTitle: SCENE_TITLE, scenePlay: SCENE_PLAY } = pageRules(site);

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };
let server;
let browser;

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, "index.html")), "PORUKATON_CHECK_SITE names the built site");
  server = http.createServer((request, response) => {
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
  });
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser's page (its own storage), which may ask nothing of another host.
async function freshPage(fragment) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = new URL(request.url());
    const here = url.protocol === "data:" || url.protocol === "blob:" || url.hostname === "127.0.0.1";
    here ? request.continue() : request.abort();
  });
  await page.goto(`http://127.0.0.1:${port}/index.html${fragment}`, { waitUntil: "load" });
  return { page, context };
}

// Waits, without fixed sleeps, until the page's published state passes `test`.
async function published(page, test, arg, seconds = 60) {
  await page.waitForFunction(test, { timeout: seconds * 1000, polling: 50 }, arg);
}

// Milliseconds until the page answers a script; fails past a second.
async function answerTime(page) {
  const asked = Date.now();
  const answer = await Promise.race([
    page.evaluate(() => Module.porukaton.passes),
    new Promise((done) => setTimeout(() => done("no answer"), 1000)),
  ]);
  assert.notEqual(answer, "no answer", "the page answered no script within a second");
  return Date.now() - asked;
}

// Presses a key and says how long the page then takes to answer, twice over (a
// frame or two later, when a held loop would have started).
async function pressAndAsk(page, key) {
  await page.keyboard.press(key);
  const first = await answerTime(page);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return Math.max(first, await answerTime(page));
}

const passesNow = (page) => page.evaluate(() => Module.porukaton.passes);

test("a shared link in a fresh browser: Space, Z and the pause key in the theatre", async () => {
  assert.ok(linkPath, "PORUKATON_CHECK_LINK names the share link's file");
  const link = fs.readFileSync(linkPath, "utf8").trim();
  const { page, context } = await freshPage("#" + link);
  try {
    await published(page, () => window.Module && Module.porukaton && Module.porukaton.theatre === 1 &&
                    Module.porukaton.passes > 10);
    await page.focus("#canvas");
    // Space pauses: the page answers, and the game's passes stand still.
    const space = await pressAndAsk(page, "Space");
    const paused = await passesNow(page);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 300)));
    assert.equal(await passesNow(page), paused, "the theatre went on after Space");
    // Z (the shot, play and pause in the theatre) plays on.
    const z = await pressAndAsk(page, "KeyZ");
    await published(page, (from) => Module.porukaton.passes > from + 5, paused, 10);
    // Paused again, then the pause key opens the menu over the paused theatre, and closes it.
    const spaceAgain = await pressAndAsk(page, "Space");
    const escape = await pressAndAsk(page, "Escape");
    await published(page, () => Module.porukaton.menuRows > 0, undefined, 5);
    const escapeAgain = await pressAndAsk(page, "Escape");
    await published(page, () => Module.porukaton.menuRows === 0, undefined, 5);
    console.log(`# theatre: answers after Space ${space} ms, Z ${z} ms, Space ${spaceAgain} ms, ` +
                `Escape ${escape} ms and ${escapeAgain} ms`);
  } finally {
    await context.close();
  }
});

test("the title in a fresh browser: Space, the pause key and Z", async () => {
  const { page, context } = await freshPage("");
  try {
    await published(page, (scene) => window.Module && Module.porukaton && Module.porukaton.scene === scene &&
                    Module.porukaton.passes > 10, SCENE_TITLE);
    await page.focus("#canvas");
    const space = await pressAndAsk(page, "Space");
    const escape = await pressAndAsk(page, "Escape");
    await published(page, () => Module.porukaton.menuRows > 0, undefined, 5);
    const escapeAgain = await pressAndAsk(page, "Escape");
    await published(page, () => Module.porukaton.menuRows === 0, undefined, 5);
    const z = await pressAndAsk(page, "KeyZ");
    await published(page, (scene) => Module.porukaton.scene === scene, SCENE_PLAY, 30);
    console.log(`# title: answers after Space ${space} ms, Escape ${escape} ms and ${escapeAgain} ms, Z ${z} ms`);
  } finally {
    await context.close();
  }
});
