// Phones, tablets and a 4K screen (emulated) in Debian's Chromium: the picture fits, the
// touch controls play (touch events with several points) and work the pause menu, the
// page is installable, starts again offline, and a second build replaces the kept files.
//
//   PORUKATON_CHECK_SITE=SITE [PORUKATON_CHECK_SECOND_SITE=SITE2] [PORUKATON_CHECK_OUTPUT=DIR] \
//     node --test devices.test.mjs
//
// PORUKATON_CHECK_FIGURES=1: also the time to the title on a slowed-down phone.
import { test } from "node:test";
import fs from "node:fs";
import path from "node:path";
import {
  KnownDevices, SCENE_PLAY, SETTINGS, centreOf, check, env, frames, measure, noForeign, overlap, passesIn,
  passesOn, phone, sceneIs, screenshot, state, tap, titleRuns, toucher, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);

// The first is the one played by touch: the smallest phone.
const devices = [
  KnownDevices["iPhone SE"],  // 320 x 568
  KnownDevices["iPhone SE landscape"],
  phone("375 x 667 phone", 375, 667, 2, false),
  KnownDevices["Pixel 5"],
  phone("large phone, landscape", 915, 412, 2.625, true),
  KnownDevices["iPad"],
  KnownDevices["iPad landscape"],
];
const KEY_UP = 1;
const KEY_LEFT = 4;
const KEY_RIGHT = 8;
const KEY_Z = 16;

// Each device's picture wholly on the screen without scrolling, the controls shown,
// at least 48 pixels and, but where they lie translucent over it, off the picture.
async function checkFit(page, device, touch) {
  const m = await measure(page);
  const p = m.picture;
  const inside = p.x >= -0.5 && p.y >= -0.5 && p.x + p.width <= m.view.width + 0.5 &&
    p.y + p.height <= m.view.height + 0.5;
  const share = (100 * p.width * p.height / (m.view.width * m.view.height)).toFixed(0);
  check(inside && m.scroll.width <= m.view.width && m.scroll.height <= m.view.height,
        `${device}: the picture lies wholly on the screen, nothing scrolls`,
        `${m.view.width} x ${m.view.height}, picture ${p.width.toFixed(1)} x ${p.height.toFixed(1)} ` +
        `(${share} % of the screen), ${m.mode}`);
  if (!touch) {
    check(m.controls.every((c) => !c.shown), `${device}: no touch controls for a keyboard player`);
    return;
  }
  const small = m.controls.filter((c) => !c.shown || c.width < 48 || c.height < 48);
  const onPicture = m.mode === "over" ? [] : m.controls.filter((c) => overlap(c, p));
  check(small.length === 0 && onPicture.length === 0,
        `${device}: the touch controls are shown, at least 48 px, off the picture`,
        `${m.controls.map((c) => c.width.toFixed(0)).join(", ")} px wide` +
        (m.mode === "over" ? "; translucent over its sides" : ""));
}

const volume = (page) => page.evaluate((folder) => {
  try {
    const text = FS.readFile(folder + "/settings.ini", { encoding: "utf8" });
    const m = /^music_volume = (\d+)$/m.exec(text);
    return m ? Number(m[1]) : 10;
  } catch (error) {
    return 10;
  }
}, SETTINGS);

// The touch menu as the game draws it (shell/touch_menu.h), from what it publishes, in
// CSS pixels: its rows, page buttons and a value's - and +.
async function touchMenu(page) {
  return page.evaluate(() => {
    const s = Module.porukaton;
    const r = document.getElementById("canvas").getBoundingClientRect();
    const scale = r.width / 640;
    return {
      open: s.menuRows > 0, touch: s.menuTouch === 1, names: (s.menuNames || "").split("|"), page: s.menuPage,
      pages: s.menuPages, perPage: s.menuRowsPerPage, scale, rowCss: s.menuRowHeight * scale,
      buttonCss: s.menuButtonWidth * scale,
      // A point of the picture (picture pixels) on the page.
      at: { x: r.left, y: r.top }, firstRowY: s.menuFirstRowY, rowHeight: s.menuRowHeight, pagerY: s.menuPagerY,
      panelX: s.menuPanelX, panelWidth: s.menuPanelWidth, minusX: s.menuMinusX, plusX: s.menuPlusX,
      buttonWidth: s.menuButtonWidth,
    };
  });
}

// The chosen row's band of rubbed chalk, found in the picture's own pixels: its height in
// picture pixels (the row is 4 more), measured down the panel's left edge.
function chosenBand(page, x) {
  return page.evaluate((x) => {
    const data = document.getElementById("canvas").getContext("2d").getImageData(x, 0, 1, 480).data;
    const band = [0x3e, 0x60, 0x50];  // the board with the band over it (shell/menu_palette.h)
    let longest = 0;
    let run = 0;
    for (let y = 0; y < 480; y++) {
      const p = [data[4 * y], data[4 * y + 1], data[4 * y + 2]];
      const near = p.every((c, i) => c >= band[i] - 2 && c <= band[i] + 12);
      run = near ? run + 1 : 0;
      longest = Math.max(longest, run);
    }
    return longest;
  }, x);
}

const DESKTOP_ROWS = ["Window size", "Fullscreen", "Controls"];

// On one device: the pause button opens the touch menu; its rows and buttons measure a
// finger (from what the game says and from its pixels); no desktop-only row; a tap on the
// music's - lowers the music (the settings file says so); on a page of more than one, the
// page buttons reach Quit, whose question says nothing is kept on the title and whose Back
// returns; a tap on Resume closes the menu.
async function checkTouchMenu(page, touch, device, playing) {
  const pause = await centreOf(page, "pause");
  await tap(page, touch, { ...pause, id: 40 });
  await waitFor(page, () => Module.porukaton.menuRows > 0 && Module.porukaton.menuTouch === 1, 5);
  await frames(page, 3);
  let m = await touchMenu(page);
  const still = await passesIn(page, 0.3);
  check(m.open && m.touch && still === 0, `${device}: the pause button opens the touch menu, the game still`,
        `${m.names.length} rows on ${m.pages} page(s), ${m.perPage} a page; ${still} passes in 0.3 s`);
  const band = await chosenBand(page, m.panelX + 12);
  check(m.rowCss >= 44 && m.buttonCss >= 44 && (band + 4) * m.scale >= 44 - 0.5,
        `${device}: its rows and buttons are at least 44 CSS px tall`,
        `rows ${m.rowCss.toFixed(1)} CSS px (${m.rowHeight} px at ${m.scale.toFixed(3)}), the chosen row's ` +
        `band in the picture ${band} px (a row ${((band + 4) * m.scale).toFixed(1)} CSS px), buttons ` +
        `${m.buttonCss.toFixed(1)} CSS px`);
  const desktopOnly = m.names.filter((name) => DESKTOP_ROWS.includes(name));
  check(desktopOnly.length === 0 && m.names.includes("Music volume") && m.names.includes("Quit"),
        `${device}: only the rows that do something by touch`, m.names.join(", "));
  await screenshot(page, env.shots, `${device} touch menu`);
  const point = (px, py, id) => ({ x: m.at.x + px * m.scale, y: m.at.y + py * m.scale, id });
  const lineY = (line) => m.firstRowY + (line % m.perPage + 0.5) * m.rowHeight;
  // To the page of a line by the page buttons' right half.
  const turnTo = async (line) => {
    for (let turn = 0; turn < 8 && Math.floor(line / m.perPage) !== m.page; turn++) {
      await tap(page, touch, point(m.panelX + m.panelWidth - 30, m.pagerY + m.rowHeight / 2, 41 + turn));
      m = await touchMenu(page);
    }
    return Math.floor(line / m.perPage) === m.page;
  };

  const music = m.names.indexOf("Music volume");
  const before = await volume(page);
  await turnTo(music);
  await tap(page, touch, point(m.minusX + m.buttonWidth / 2, lineY(music), 50));
  await waitFor(page, ([folder, was]) => {
    try {
      const v = /^music_volume = (\d+)$/m.exec(FS.readFile(folder + "/settings.ini", { encoding: "utf8" }));
      return v !== null && Number(v[1]) !== was;
    } catch (error) {
      return false;
    }
  }, 5, [SETTINGS, before]);
  const after = await volume(page);
  check(after === before - 1, `${device}: a tap on the music's - lowers it`, `music volume ${before} -> ${after}`);
  await tap(page, touch, point(m.plusX + m.buttonWidth / 2, lineY(music), 51));
  await waitFor(page, ([folder, was]) => {
    const v = /^music_volume = (\d+)$/m.exec(FS.readFile(folder + "/settings.ini", { encoding: "utf8" }));
    return v !== null && Number(v[1]) === was;
  }, 5, [SETTINGS, before]);

  if (!playing) {
    // Quit, on the last page: its question, then Back to the menu.
    const quit = m.names.indexOf("Quit");
    const reached = await turnTo(quit);
    m = await touchMenu(page);
    await tap(page, touch, point(m.panelX + 40, lineY(quit), 60));
    const asked = await waitFor(page, () => Module.porukaton.menuRows === 2 && Module.porukaton.menuTouch === 1, 5);
    // On the title nothing is kept yet: the question does not say a year is.
    const title = await page.evaluate(() => Module.porukaton.menuTitle);
    check(title === "Quit?", `${device}: on the title the question before quitting says no year is kept`,
          `"${title}"`);
    await frames(page, 3);
    await screenshot(page, env.shots, `${device} touch menu quit question`);
    const ask = await touchMenu(page);
    await tap(page, touch, point(ask.panelX + 40, ask.firstRowY + 1.5 * ask.rowHeight, 61));
    const back = await waitFor(page, () => Module.porukaton.menuRows > 2, 5);
    check(reached && asked && back && !(await page.evaluate(() => Module.porukatonOver === true)),
          `${device}: the page buttons reach Quit, which asks; its Back returns to the menu`,
          `${m.pages} page(s) to Quit's`);
    m = await touchMenu(page);
    await turnTo(0);
  }
  // Resume: the first row of the first page.
  await tap(page, touch, point(m.panelX + 40, lineY(0), 62));
  await waitFor(page, () => Module.porukaton.menuRows === 0, 5);
  const going = await passesIn(page, 0.5);
  check(going > 20 && (await state(page)).menuRows === 0, `${device}: a tap on Resume closes the menu`,
        `${going} passes in 0.5 s`);
}

// Playing by touch: a game started, the student moved and shooting at once, a slide
// round the stick, a cancelled touch, the pause menu opened and worked by taps.
async function checkTouchPlay(page) {
  const client = await page.createCDPSession();
  const touch = toucher(client);
  const shot = await centreOf(page, "shot");
  const stick = await centreOf(page, "stick");
  const pause = await centreOf(page, "pause");
  const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                          Module.SDL2.audioContext.state : "none");
  await tap(page, touch, { ...shot, id: 1 });
  check(await sceneIs(page, SCENE_PLAY, 5), "a tap on the shot button starts a game from the title");
  check(await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext &&
                      Module.SDL2.audioContext.state === "running", 5),
        "the sound runs after the first touch", `audio context ${audioBefore} before it`);
  await passesOn(page, 90);  // the year under way

  const right = { x: stick.x + stick.r * 0.8, y: stick.y, id: 2 };
  const before = await state(page);
  await touch("touchStart", [right]);
  await waitFor(page, (x) => Module.porukaton.playerX > x + 10 && (Module.porukaton.keysDown & 8) !== 0, 5,
                before.playerX);
  const moved = await state(page);
  check(moved.playerX > before.playerX && (moved.keysDown & KEY_RIGHT) !== 0,
        "a thumb held on the stick's right moves the student right",
        `x ${before.playerX} -> ${moved.playerX}`);
  await touch("touchStart", [right, { ...shot, id: 3 }]);
  await waitFor(page, (keys) => (Module.porukaton.keysDown & keys) === keys, 5, KEY_RIGHT | KEY_Z);
  const both = await state(page);
  check((both.keysDown & (KEY_RIGHT | KEY_Z)) === (KEY_RIGHT | KEY_Z),
        "two thumbs move and shoot at once", `the game reads keys ${both.keysDown}`);
  // The left thumb slides round to up, then left, without lifting.
  const upAt = await state(page);
  await touch("touchMove", [{ x: stick.x, y: stick.y - stick.r * 0.8, id: 2 }, { ...shot, id: 3 }]);
  await waitFor(page, ([y, keys]) => (Module.porukaton.keysDown & 29) === keys && Module.porukaton.playerY < y - 5,
                5, [upAt.playerY, KEY_UP | KEY_Z]);
  const up = await state(page);
  await touch("touchMove", [{ x: stick.x - stick.r * 0.8, y: stick.y, id: 2 }, { ...shot, id: 3 }]);
  await waitFor(page, ([x, keys]) => (Module.porukaton.keysDown & 29) === keys && Module.porukaton.playerX < x - 5,
                5, [up.playerX, KEY_LEFT | KEY_Z]);
  const left = await state(page);
  check((up.keysDown & (KEY_UP | KEY_Z | KEY_RIGHT)) === (KEY_UP | KEY_Z) && up.playerY < upAt.playerY &&
        (left.keysDown & (KEY_LEFT | KEY_Z | KEY_UP)) === (KEY_LEFT | KEY_Z) && left.playerX < up.playerX,
        "a thumb slides from one direction to the next, the shot held",
        `keys ${up.keysDown} then ${left.keysDown}, y ${upAt.playerY} -> ${up.playerY}, ` +
        `x ${up.playerX} -> ${left.playerX}`);
  // The system takes both touches: nothing stays down.
  await touch("touchCancel", []);
  await waitFor(page, () => Module.porukaton.keysDown === 0, 5);
  const released = await state(page);
  check(released.keysDown === 0, "cancelled touches leave no button down", `keys ${released.keysDown}`);

  // The pause button opens the touch menu; a tap on the music's - lowers it; a tap on
  // Resume closes it and the year goes on.
  await checkTouchMenu(page, touch, "iPhone SE playing", true);
  await client.detach();
}

// The page as an app: the browser finds it installable, and its worker keeps the files.
async function checkInstallable(page) {
  const ready = await waitFor(page, () => navigator.serviceWorker.controller !== null, 30);
  const client = await page.createCDPSession();
  const report = await client.send("Page.getInstallabilityErrors");
  const manifest = await client.send("Page.getAppManifest");
  await client.detach();
  check(ready && report.installabilityErrors.length === 0 && manifest.errors.length === 0,
        "the browser finds the page installable, its service worker in charge",
        report.installabilityErrors.map((e) => e.errorId).join(", ") ||
        (ready ? "no installability errors" : "no service worker"));
}

// Without a network the page loads again from its kept files, and plays.
async function checkOffline(page) {
  h.server.offline = true;
  await page.setOfflineMode(true);
  const started = Date.now();
  await page.reload();
  const title = await titleRuns(page);
  check(title, "without a network the page loads again and runs its title",
        title ? `${Date.now() - started} ms` : "no title in 60 s");
  const client = await page.createCDPSession();
  const touch = toucher(client);
  const shot = await centreOf(page, "shot");
  await tap(page, touch, { ...shot, id: 1 });
  const playing = await sceneIs(page, SCENE_PLAY, 5);
  check(playing && (await passesIn(page, 1)) > 30, "and a game starts and plays offline");
  await client.detach();
  await page.setOfflineMode(false);
  h.server.offline = false;
}

// A second build served in the first's place takes over at the next visit: the page
// loads again from it, and only its files are kept.
async function checkNewBuild(page) {
  h.server.site = env.secondSite;
  // The browser looks for a new worker at a later visit; a moment after the first one
  // it may not look again (Chromium spaces its checks out), so the page's registration
  // is asked to look as the browser would.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
  }).catch((error) => console.log(`  the worker's update: ${error.message}`));
  await page.reload();
  await titleRuns(page);
  const second = await waitFor(page, () => document.querySelector('meta[name="porukaton-check"]') !== null, 60);
  // Read once the page stands on the new build's title (it may load once more as the
  // new worker takes over).
  let kept = null;
  for (let i = 0; i < 5 && !kept; i++) {
    await titleRuns(page);
    kept = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith("porukaton-"));
      const cache = await caches.open(names[0]);
      const page = await (await cache.match("index.html")).text();
      return { names, second: page.includes("porukaton-check") };
    }).catch((error) => {
      if (!/Execution context was destroyed/.test(error.message)) {
        throw error;
      }
      return null;
    });
  }
  const worker = fs.readFileSync(path.join(env.secondSite, "sw.js"), "utf8");
  const build = /const BUILD = "([0-9a-f]+)"/.exec(worker)[1];
  check(second && kept.names.length === 1 && kept.names[0] === "porukaton-" + build && kept.second,
        "a new build replaces the kept files at the next visit",
        `page of the new build: ${second}; caches ${kept.names.join(", ")}`);
  h.server.site = env.site;
}

test("phones and tablets: the fit, play by touch, installed, offline, a new build", async () => {
  const first = await h.open("", { device: devices[0], intercept: false });
  const title = await titleRuns(first.page);
  check(title, "a phone's page loads and runs the title", `${Date.now() - first.started} ms`);
  for (const device of devices) {
    await first.page.emulate(device);
    await frames(first.page, 2);
    await checkFit(first.page, device.name, true);
    await screenshot(first.page, env.shots, device.name);
  }
  await first.page.emulate(devices[0]);
  await frames(first.page, 2);
  await checkTouchPlay(first.page);
  await screenshot(first.page, env.shots, "iPhone SE playing");
  await checkInstallable(first.page);
  await checkOffline(first.page);
  if (env.secondSite) {
    await checkNewBuild(first.page);
  }
  await first.page.close();
});

test("the touch menu on phones, upright and turned", async () => {
  const phones = [KnownDevices["iPhone SE"], KnownDevices["iPhone SE landscape"], KnownDevices["Pixel 5"],
                  KnownDevices["Pixel 5 landscape"]];
  // A browser context of its own: no worker of the earlier test's second build reloads it.
  const context = await h.browser.createBrowserContext();
  const { page } = await h.open("", { device: phones[0], context });
  check(await titleRuns(page), "a phone's page runs the title");
  for (const device of phones) {
    await page.emulate(device);
    await frames(page, 3);
    const client = await page.createCDPSession();
    await checkTouchMenu(page, toucher(client), device.name, false);
    await client.detach();
  }
  await page.close();
  await context.close();
});

test("a 4K screen", async () => {
  const desk = await h.open("", { device: { viewport: { width: 3840, height: 2160 },
                                            userAgent: await h.browser.userAgent() } });
  await titleRuns(desk.page);
  await checkFit(desk.page, "4K screen", false);
  const width = await desk.page.evaluate(() => document.getElementById("canvas").style.width);
  check(width === "2560px", "a 4K screen shows the picture four times enlarged", `canvas ${width} wide`);
  await screenshot(desk.page, env.shots, "4K screen");
  await desk.page.close();
});

test("a slowed-down phone's time to the title", { skip: !env.figures }, async () => {
  const slow = await h.open("", { device: devices[0],
    before: async (page) => (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: 4 }) });
  await titleRuns(slow.page);
  const ms = Date.now() - slow.started;
  const rate = (await passesIn(slow.page, 5)) / 5;
  console.log(`figure: on a 4x slowed-down phone the title runs ${ms} ms after the load, ` +
              `at ${rate.toFixed(1)} passes a second`);
  await slow.page.close();
});

test("no request to any other host", () => noForeign(h));
