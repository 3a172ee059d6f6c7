// The page fits the screen it is on, in Debian's Chromium: a desktop browser's window
// used by the picture (at 1,920 x 969, a maximised 1080p window, at least half the
// window's width), the help beside it scrolled rather than cut where the window is
// low, and on every emulated phone and tablet the touch controls off the play field.
//
//   node fit.mjs SITE
//
// SITE is the built folder (scripts/build-web.sh), served on 127.0.0.1; nothing is
// asked of any other host. Screenshots go to PORUKATON_CHECK_OUTPUT when it is set.
// Ends with "N passed, N failed"; the exit code is 1 when a check failed.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer, { KnownDevices } from "puppeteer-core";

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node fit.mjs SITE");
  process.exit(2);
}
const port = Number(process.env.PORUKATON_FIT_PORT || 8753);
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";
const shotFolder = process.env.PORUKATON_CHECK_OUTPUT || "";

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

let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  if (ok) {
    passed++;
  } else {
    failed++;
  }
  console.log(`${ok ? "ok" : "FAIL"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  return ok;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(page, test, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(test).catch(() => false)) {
      return true;
    }
    await sleep(50);
  }
  return false;
}

const foreign = [];

// A page of the site in a browser window of the given size, or emulating a device;
// returns once the title screen runs.
async function open(browser, setup) {
  const page = await browser.newPage();
  if (setup.device) {
    await page.emulate(setup.device);
  } else {
    await page.setViewport({ width: setup.width, height: setup.height, deviceScaleFactor: 1 });
  }
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.protocol !== "data:" && url.protocol !== "blob:" && url.hostname !== "127.0.0.1") {
      foreign.push(request.url());
      request.abort();
    } else {
      request.continue();
    }
  });
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.goto(`http://127.0.0.1:${port}/index.html`, { waitUntil: "load" });
  const runs = await waitFor(page, () => window.Module && Module.porukaton && Module.porukaton.scene === porukatonRules.sceneTitle &&
                             Module.porukaton.passes > 10, 60);
  check(runs, `${setup.name}: the title runs`);
  return page;
}

async function screenshot(page, name) {
  if (shotFolder) {
    fs.mkdirSync(shotFolder, { recursive: true });
    await page.screenshot({ path: path.join(shotFolder, "fit-" + name.replace(/[^A-Za-z0-9]+/g, "-") + ".png") });
  }
}

// Where the page put things, in CSS pixels.
function measure(page) {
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

const overlap = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
  a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;
const onScreen = (box, view) => box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= view.width + 0.5 &&
  box.y + box.height <= view.height + 0.5;
const size = (box) => `${box.width.toFixed(0)} x ${box.height.toFixed(0)}`;

// The play field's rectangle in the picture (the game's screen x 23 to 397, y 23 to 422).
function fieldOf(picture) {
  const sx = picture.width / 640;
  const sy = picture.height / 480;
  return { x: picture.x + 23 * sx, y: picture.y + 23 * sy, width: 375 * sx, height: 400 * sy };
}

// ---- Desktop windows ------------------------------------------------------------------

async function checkDesktop(browser, width, height, least) {
  const name = `${width} x ${height} window`;
  const page = await open(browser, { name, width, height });
  const m = await measure(page);
  const p = m.picture;
  const used = p.width / m.view.width;
  check(onScreen(p, m.view) && m.scroll.width <= m.view.width && m.scroll.height <= m.view.height,
        `${name}: the picture lies wholly in the window, the page does not scroll`,
        `picture ${size(p)}, ${(100 * used).toFixed(0)} % of the width, ${m.fill} fill`);
  check(used >= least, `${name}: the picture uses at least ${(100 * least).toFixed(0)} % of the window's width`,
        `${(100 * used).toFixed(1)} %`);
  check(m.side.shown && !overlap(m.side, p) && onScreen(m.side, m.view),
        `${name}: the help stands beside the picture, in the window`, `help ${size(m.side)}`);
  await screenshot(page, name);
  await page.close();
  return m;
}

// A window too low for the help: the help scrolls inside its column, and its last
// line can be scrolled into the window.
async function checkLowWindow(browser) {
  const name = "900 x 600 window";
  const page = await open(browser, { name, width: 900, height: 600 });
  const m = await measure(page);
  check(onScreen(m.side, m.view) && !overlap(m.side, m.picture),
        `${name}: the help lies in the window, beside the picture`,
        `help ${size(m.side)}, its text ${m.side.scrollHeight} px high, picture ${size(m.picture)}`);
  await screenshot(page, name);
  const reached = await page.evaluate(async () => {
    const side = document.getElementById("side");
    const last = document.getElementById("version");
    side.scrollTop = side.scrollHeight;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const r = last.getBoundingClientRect();
    return { bottom: r.bottom, view: window.innerHeight, top: side.scrollTop };
  });
  check(reached.bottom <= reached.view + 0.5,
        `${name}: the help's last line scrolls into the window instead of being cut`,
        `last line's bottom at ${reached.bottom.toFixed(0)} of ${reached.view}, scrolled ${reached.top} px`);
  // The wheel over the help scrolls it (the page around it stays put).
  await page.evaluate(() => { document.getElementById("side").scrollTop = 0; });
  await page.mouse.move(m.side.x + m.side.width / 2, m.side.y + m.side.height / 2);
  await page.mouse.wheel({ deltaY: 400 });
  const wheeled = await waitFor(page, () => document.getElementById("side").scrollTop > 0, 5);
  const after = await measure(page);
  check(m.side.scrollHeight <= m.side.clientHeight || wheeled,
        `${name}: the mouse wheel scrolls the help`);
  check(after.picture.x === m.picture.x && after.picture.y === m.picture.y, `${name}: the picture stays put`);
  await screenshot(page, name + " help scrolled");
  await page.close();
}

// ---- Phones and tablets ---------------------------------------------------------------

const phone = (name, width, height, dpr, landscape) => ({
  name, userAgent: KnownDevices["iPhone SE"].userAgent,
  viewport: { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true, isLandscape: landscape },
});
const devices = [
  KnownDevices["iPhone SE"],
  KnownDevices["iPhone SE landscape"],
  phone("375 x 667 phone", 375, 667, 2, false),
  phone("667 x 375 phone, landscape", 667, 375, 2, true),
  KnownDevices["Pixel 5"],
  KnownDevices["Pixel 5 landscape"],
  phone("large phone, landscape", 915, 412, 2.625, true),
  KnownDevices["iPad"],
  KnownDevices["iPad landscape"],
];

async function checkTouchDevice(browser, device) {
  const page = await open(browser, { name: device.name, device });
  const m = await measure(page);
  const field = fieldOf(m.picture);
  const shown = m.controls.filter((c) => c.shown);
  const covering = shown.filter((c) => overlap(c, field));
  check(shown.length === 4 && covering.length === 0,
        `${device.name}: the touch controls lie off the play field`,
        `${m.view.width} x ${m.view.height}, ${m.mode}, picture ${size(m.picture)}, field ` +
        `${field.x.toFixed(0)}..${(field.x + field.width).toFixed(0)}` +
        (covering.length ? `; over it: ${covering.map((c) => c.id).join(", ")}` : ""));
  check(shown.every((c) => onScreen(c, m.view)) && onScreen(m.picture, m.view),
        `${device.name}: the picture and the controls lie on the screen`);
  await screenshot(page, device.name);
  if (m.mode === "over") {
    // In play, the buttons lie over the status board's foot: a tap on the shot button
    // starts a game, as Z does.
    const shot = m.controls[1];
    const client = await page.createCDPSession();
    const point = { x: shot.x + shot.width / 2, y: shot.y + shot.height / 2, id: 1, radiusX: 6, radiusY: 6, force: 1 };
    await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await sleep(150);
    await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const plays = await waitFor(page, () => Module.porukaton.scene === porukatonRules.scenePlay && Module.porukaton.passes > 0, 20);
    check(plays, `${device.name}: a tap on the shot button starts a game`);
    await sleep(3000);
    await screenshot(page, device.name + " playing");
  }
  await page.close();
}

const server = http.createServer(serve);
await new Promise((done) => server.listen(port, "127.0.0.1", done));
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-timer-throttling",
         "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
});
try {
  const maximised = await checkDesktop(browser, 1920, 969, 0.5);
  check(maximised.fill === "smooth", "1920 x 969 window: a smooth fill, since 1x would leave half the height unused");
  const full = await checkDesktop(browser, 1920, 1080, 0.5);
  check(full.fill === "whole" && full.picture.width === 1280, "1920 x 1080 window: the whole step 2x",
        `${size(full.picture)}`);
  await checkDesktop(browser, 1280, 800, 0.5);
  await checkLowWindow(browser);
  for (const device of devices) {
    await checkTouchDevice(browser, device);
  }
} catch (error) {
  check(false, "the checks ran to their end", error.message);
} finally {
  await browser.close();
  server.close();
}
check(foreign.length === 0, "no request to any other host", foreign.slice(0, 3).join(" "));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
