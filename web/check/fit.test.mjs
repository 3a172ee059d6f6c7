// The page fits the screen it is on, in Debian's Chromium: a desktop browser's window
// used by the picture (at 1,920 x 969, a maximised 1080p window, at least half the
// window's width), the help beside it scrolled rather than cut where the window is
// low, and on every emulated phone and tablet the touch controls off the play field.
//
//   PORUKATON_CHECK_SITE=SITE [PORUKATON_CHECK_OUTPUT=DIR] node --test fit.test.mjs
//
// SITE is the built folder (scripts/build-web.sh), served on 127.0.0.1; nothing is
// asked of any other host. Screenshots go to PORUKATON_CHECK_OUTPUT when it is set.
import { test } from "node:test";
import {
  KnownDevices, SCENE_PLAY, check, env, measure, noForeign, onScreen, overlap, passesOn, phone, sceneIs,
  screenshot as shoot, size, tap, titleRuns, toucher, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);
const screenshot = (page, name) => shoot(page, env.shots, "fit-" + name);

// A page of the site in a browser window of the given size, or emulating a device;
// returns once the title screen runs.
async function open(setup) {
  const { page } = await h.open("", setup.device ? { device: setup.device }
    : { viewport: { width: setup.width, height: setup.height, deviceScaleFactor: 1 } });
  const runs = await titleRuns(page);
  check(runs, `${setup.name}: the title runs`);
  return page;
}

// The play field's rectangle in the picture (the game's screen x 23 to 397, y 23 to 422).
function fieldOf(picture) {
  const sx = picture.width / 640;
  const sy = picture.height / 480;
  return { x: picture.x + 23 * sx, y: picture.y + 23 * sy, width: 375 * sx, height: 400 * sy };
}

// ---- Desktop windows ------------------------------------------------------------------

async function checkDesktop(width, height, least) {
  const name = `${width} x ${height} window`;
  const page = await open({ name, width, height });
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
async function checkLowWindow() {
  const name = "900 x 600 window";
  const page = await open({ name, width: 900, height: 600 });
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

async function checkTouchDevice(device) {
  const page = await open({ name: device.name, device });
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
    await tap(page, toucher(client), { x: shot.x + shot.width / 2, y: shot.y + shot.height / 2, id: 1 });
    await client.detach();
    const plays = await sceneIs(page, SCENE_PLAY, 20) && await passesOn(page, 1, 20);
    check(plays, `${device.name}: a tap on the shot button starts a game`);
    await passesOn(page, 180);  // three seconds of the year, for the screenshot
    await screenshot(page, device.name + " playing");
  }
  await page.close();
}

test("desktop windows: the window used, the help beside the picture", async () => {
  const maximised = await checkDesktop(1920, 969, 0.5);
  check(maximised.fill === "smooth", "1920 x 969 window: a smooth fill, since 1x would leave half the height unused");
  const full = await checkDesktop(1920, 1080, 0.5);
  check(full.fill === "whole" && full.picture.width === 1280, "1920 x 1080 window: the whole step 2x",
        `${size(full.picture)}`);
  await checkDesktop(1280, 800, 0.5);
});

test("a low window: the help scrolls", () => checkLowWindow());

for (const device of devices) {
  test(`${device.name}: the touch controls off the play field`, () => checkTouchDevice(device));
}

test("no request to any other host", () => noForeign(h));
