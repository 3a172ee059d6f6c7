// Plays the browser build in Debian's Chromium and checks what a player would see.
//
//   node check.mjs SITE ASSETS REPLAY CLEAR_PASS [LINK]
//
// SITE is the built folder; ASSETS the pictures it was packed from (the reference for
// the pixel checks); REPLAY a replay the Linux runner reaches the clear screen with at
// pass CLEAR_PASS; LINK a file holding that replay's share link (porukaton-sim --share),
// for the share checks. The folder is served on 127.0.0.1 and nothing may be asked of
// any other host. Ends with "N passed, N failed"; the exit code is 1 when a check failed.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer, { KnownDevices } from "puppeteer-core";
import { pageRules } from "./rules.mjs";

const [site, assets, replayPath, clearPassText, linkPath] = process.argv.slice(2);
if (!site || !assets || !replayPath || !clearPassText) {
  console.error("usage: node check.mjs SITE ASSETS REPLAY CLEAR_PASS [LINK]");
  process.exit(2);
}
const shareLink = linkPath ? fs.readFileSync(linkPath, "utf8").trim() : "";
const clearPass = Number(clearPassText);
// PORUKATON_CHECK_PART=title: only the title screen's checks (the damaged-data runs).
const titleOnly = process.env.PORUKATON_CHECK_PART === "title";
// PORUKATON_CHECK_PART=devices: only the phones, tablets and the 4K screen.
const devicesOnly = process.env.PORUKATON_CHECK_PART === "devices";
// PORUKATON_CHECK_PART=share: only the kept replay, the share link and a dropped file.
const shareOnly = process.env.PORUKATON_CHECK_PART === "share";
const port = Number(process.env.PORUKATON_CHECK_PORT || 8751);
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";
// Where the phones' screenshots go, and a second build of the site (one file changed)
// that is served in place of the first to see it replace the kept files.
const shotFolder = process.env.PORUKATON_CHECK_OUTPUT || "";
const secondSite = process.env.PORUKATON_CHECK_SECOND_SITE || "";
// PORUKATON_CHECK_FIGURES=1: also the time to the title on a slowed-down phone.
const figures = process.env.PORUKATON_CHECK_FIGURES === "1";
// The version the site was built as (CMakeLists.txt's), which its footer must name.
const version = process.env.PORUKATON_CHECK_VERSION || "";

const { sceneTitle: SCENE_TITLE, scenePlay: SCENE_PLAY, sceneEnding: SCENE_CLEAR } = pageRules(site);

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".replay": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
};

// The site being served (the second build replaces the first), and whether the
// network is down (every request fails as without one).
let served = site;
let offline = false;

// The packs the page fetches after the title starts; while `lateDelay` is above 0 the
// server holds them back that many ms, as a slow network would.
const latePacks = new Set(["/porukaton-play.data", "/porukaton-music.data"]);
let lateDelay = 0;

// The site, the replay as /check.replay and the reference pictures under /reference/.
function serve(request, response) {
  if (offline) {
    request.socket.destroy();
    return;
  }
  const held = latePacks.has(new URL(request.url, "http://127.0.0.1").pathname) ? lateDelay : 0;
  if (held > 0) {
    setTimeout(() => serveNow(request, response), held);
  } else {
    serveNow(request, response);
  }
}

function serveNow(request, response) {
  const url = new URL(request.url, "http://127.0.0.1");
  const name = decodeURIComponent(url.pathname);
  let file = null;
  if (name === "/check.replay") {
    file = replayPath;
  } else if (name.startsWith("/reference/")) {
    file = path.join(assets, name.slice("/reference/".length));
  } else {
    file = path.join(served, name === "/" ? "index.html" : name);
  }
  const inside = [served, assets].some((root) => path.resolve(file).startsWith(path.resolve(root)));
  if ((!inside && file !== replayPath) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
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
    console.log(`ok: ${what}${detail ? " (" + detail + ")" : ""}`);
  } else {
    failed++;
    console.log(`FAIL: ${what}${detail ? " (" + detail + ")" : ""}`);
  }
  return ok;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function waitFor(page, test, seconds, arg) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(test, arg).catch(() => false)) {
      return true;
    }
    await sleep(50);
  }
  return false;
}

// The share of the pixels in the rectangle whose colour matches the reference picture's
// (drawn with its top-left corner at dx, dy) within a small tolerance, and how many are
// white where the reference is not.
async function compare(page, reference, dx, dy, rect) {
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

// A page of the site; `setup.device` emulates a device (a 1280 x 800 window without),
// `setup.intercept` false lets the service worker answer (the browser's request
// interception goes round it): other hosts are then only noted, not refused;
// `setup.waitUntil` "domcontentloaded" returns before the page's load event;
// `setup.context` opens it in that browser context rather than the first.
async function openPage(browser, query, foreign, setup = {}) {
  const page = await (setup.context || browser).newPage();
  if (setup.device) {
    await page.emulate(setup.device);
  } else {
    await page.setViewport({ width: 1280, height: 800 });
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
      foreign.push(request.url());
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
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${port}/index.html${query}`, { waitUntil: setup.waitUntil || "load" });
  return { page, started };
}

const server = http.createServer(serve);
await new Promise((done) => server.listen(port, "127.0.0.1", done));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--no-sandbox", "--autoplay-policy=user-gesture-required", "--disable-gpu",
         "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
         "--disable-backgrounding-occluded-windows"],
});
// The title screen: its picture, the white prompt, the page's scale.
async function checkTitle(page, started) {
  const title = await waitFor(page, (scene) => window.Module && Module.porukaton &&
                              Module.porukaton.scene === scene && Module.porukaton.passes > 10,
                              60, SCENE_TITLE);
  check(title, "the page loads and the game runs its title screen",
        title ? `${Date.now() - started} ms from load to the title's passes` : "no title in 60 s");
  const titleShown = await compare(page, "/reference/イラスト/タイトル画面/背景.png", 0, -2,
                                   { x: 0, y: 0, w: 640, h: 260 });
  check(titleShown.same > 0.95, "the title picture is on the canvas",
        `${(100 * titleShown.same).toFixed(1)} % of its pixels as in the picture`);
  const prompt = await compare(page, "/reference/イラスト/タイトル画面/背景.png", 0, -2,
                               { x: 80, y: 270, w: 340, h: 50 });
  check(prompt.white > 150, "the white prompt is drawn over it", `${prompt.white} white pixels`);
  const fit = await page.evaluate(() => ({ width: document.getElementById("canvas").style.width,
                                             fill: document.body.dataset.fill }));
  // 1x would leave more than a third of a 1280 x 800 window unused: the picture fills it smoothly.
  check(fit.width === "1008px" && fit.fill === "smooth",
        "a 1280 x 800 window shows the picture filling it smoothly (a whole step would leave a third unused)",
        `canvas ${fit.width} wide, fill ${fit.fill}`);
  const footer = await page.evaluate(() => {
    const line = document.getElementById("version");
    const box = line.getBoundingClientRect();
    return { text: line.textContent, shown: box.width > 0 && box.bottom <= window.innerHeight };
  });
  check(version !== "" && footer.text === `ポルカトン！！ ${version}` && footer.shown,
        "the page's footer names the version, in sight", `"${footer.text}"${footer.shown ? "" : ", not in sight"}`);
}

// 60 passes a second, measured over 5 s. A shared machine can starve the browser for a
// moment, so up to three measures are taken; one must be within a pass of 60.
async function checkPace(page) {
  const measures = [];
  for (let i = 0; i < 3; i++) {
    measures.push(await page.evaluate(async () => {
      const start = [performance.now(), Module.porukaton.passes];
      await new Promise((done) => setTimeout(done, 5000));
      return (Module.porukaton.passes - start[1]) * 1000 / (performance.now() - start[0]);
    }));
    if (Math.abs(measures[i] - 60) <= 1) {
      break;
    }
  }
  check(Math.abs(measures[measures.length - 1] - 60) <= 1, "the game runs 60 passes a second",
        measures.map((m) => m.toFixed(2)).join(", ") + " passes a second over 5 s");
}

// The first key: the sound runs, Z starts a game, the page does not scroll.
async function checkPlay(page) {
  const before = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                     Module.SDL2.audioContext.state : "none");
  const scrolled = await page.evaluate(() => window.scrollY);
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("z");
  const playing = await waitFor(page, (scene) => Module.porukaton.scene === scene, 5, SCENE_PLAY);
  check(playing, "Z on the title starts a game");
  const running = await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext &&
                                Module.SDL2.audioContext.state === "running", 5);
  check(running, "the sound runs after the first key", `audio context ${before} before it`);
  check(await page.evaluate(() => window.scrollY) === scrolled, "the arrow keys do not scroll the page");
  await sleep(500);
  const board = await compare(page, "/reference/イラスト/ボード/左.png", 0, 16, { x: 0, y: 24, w: 32, h: 430 });
  check(board.same > 0.95, "the play screen's board is drawn",
        `${(100 * board.same).toFixed(1)} % of the left board's pixels`);

  // The page loses the focus (as when the player clicks elsewhere): the game stands still.
  const passesIn = (seconds) => page.evaluate(async (ms) => {
    const start = Module.porukaton.passes;
    await new Promise((done) => setTimeout(done, ms));
    return Module.porukaton.passes - start;
  }, seconds * 1000);
  await page.evaluate(() => {
    window.dispatchEvent(new FocusEvent("focus"));
    window.dispatchEvent(new FocusEvent("blur"));
  });
  await sleep(100);
  const held = await passesIn(1);
  check(held === 0, "a page that loses the focus stands the game still", `${held} passes in 1 s`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await page.keyboard.press("Escape");  // the pause menu that opened closes
  const resumed = await passesIn(1);
  check(resumed > 50, "it goes on when the focus is back and the pause menu closed", `${resumed} passes in 1 s`);

  // Another tab in front hides the page: the game stands still, and when the page is
  // shown again the pause menu waits for the player, as after a minimised window.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hidden = await page.evaluate(() => document.visibilityState);
  const whileHidden = await passesIn(1);
  await page.bringToFront();
  await sleep(300);
  const afterShown = await passesIn(1);
  check(hidden === "hidden" && whileHidden === 0 && afterShown === 0,
        "a hidden page stands still, and shown again it waits in the pause menu",
        `page ${hidden}, ${whileHidden} passes while hidden, ${afterShown} passes in 1 s after`);
  await other.close();
  await page.keyboard.press("Escape");
  const again = await passesIn(1);
  check(again > 50, "it goes on when the pause menu is closed", `${again} passes in 1 s`);
}

// The replay's Z on the title comes before the play scene's files: the game waits with
// a loading line and its passes held, then goes on when they are in. The passes are
// watched in the page at every refresh while the line shows (the check may come upon
// the wait late on a busy machine, so it watches what is left of it, up to 0.5 s).
async function checkWaitForFiles(page) {
  const waited = await waitFor(page, (scene) => Module.porukaton && Module.porukaton.scene === scene &&
                               document.getElementById("cover").style.display !== "none" &&
                               document.getElementById("status").textContent.includes("Loading"), 30, SCENE_PLAY);
  const held = waited ? await page.evaluate(async () => {
    const cover = document.getElementById("cover");
    const start = [performance.now(), Module.porukaton.passes];
    let moved = 0;
    while (cover.style.display !== "none" && performance.now() - start[0] < 500) {
      moved = Math.max(moved, Module.porukaton.passes - start[1]);
      await new Promise((done) => requestAnimationFrame(done));
    }
    return { pass: start[1], moved, ms: performance.now() - start[0] };
  }) : null;
  check(waited && held.moved === 0 && held.ms >= 100, "a play scene entered before its files waits with a loading line",
        waited ? `pass ${held.pass}, ${held.moved} passes in ${held.ms.toFixed(0)} ms of the wait` : "no wait seen");
  const resumed = await waitFor(page, () => document.getElementById("cover").style.display === "none" &&
                                Module.porukaton.passes > 0, 30);
  check(resumed, "the game goes on once the files are in");
}

// A replay played in the page reaches the clear screen at the Linux runner's pass.
async function checkReplay(page) {
  const cleared = await waitFor(page, (scene) => Module.porukaton &&
                                (scene in Module.porukaton.firstPassOfScene), 240, SCENE_CLEAR);
  const at = cleared ? await page.evaluate((scene) => Module.porukaton.firstPassOfScene[scene], SCENE_CLEAR)
                     : -1;
  check(at === clearPass, "the replay reaches the clear screen at the Linux runner's pass",
        `page pass ${at}, runner pass ${clearPass}`);
}

// The game being played is kept as a replay in the browser's storage, there after a reload.
async function checkReplayKept(page) {
  await sleep(1000);  // the storage is written in the background after the first snapshot
  await page.reload();
  await titleRuns(page);
  const kept = await page.evaluate(() => {
    const folder = "/home/web_user/.local/share/porukaton/replays";
    try {
      return FS.readdir(folder).filter((name) => name.endsWith(".replay"))
        .map((name) => ({ name, text: FS.readFile(folder + "/" + name, { encoding: "utf8" }) }));
    } catch (error) {
      return [];
    }
  });
  const replays = kept.filter((file) => file.text.startsWith("porukaton-replay"));
  check(replays.length > 0, "a game played leaves a replay in the browser's storage over a reload",
        replays.length > 0 ? `${replays.length} kept, ${replays[0].name} of ${replays[0].text.length} bytes`
                           : "no kept replay");
}

// The share link of the Linux runner's cleared replay, opened in a fresh page, plays it in
// the theatre to the clear at the runner's pass; the page's share control gives the same
// link back, copied to the clipboard, and downloads the replay.
async function checkShareLink(browser, foreign) {
  const origin = `http://127.0.0.1:${port}`;
  await browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                     "clipboard-sanitized-write"]);
  const opened = await openPage(browser, "#" + shareLink, foreign);
  const page = opened.page;
  console.log(`figure: the share link of the cleared year is ${shareLink.length} characters ` +
              `(${(origin + "/index.html#").length + shareLink.length} with this page's address)`);
  const theatre = await waitFor(page, () => Module.porukaton.theatre === 1 && Module.porukaton.passes > 10, 60);
  check(theatre, "a share link opened in a fresh page plays the run in the theatre");
  const shown = await waitFor(page, () => document.getElementById("share").classList.contains("shown"), 5);
  const bar = await page.evaluate(() => {
    const r = document.getElementById("share").getBoundingClientRect();
    const p = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height,
             apart: r.right <= p.left || p.right <= r.left || r.bottom <= p.top || p.bottom <= r.top };
  });
  check(shown && bar.width > 0 && bar.apart, "the theatre offers to share the run, beside the picture",
        `share controls ${bar.width.toFixed(0)} x ${bar.height.toFixed(0)} px`);
  await screenshot(page, "share controls in the theatre");
  await page.click("#share-link");
  const copied = await waitFor(page, () => typeof window.porukatonShared === "string", 5) &&
    await page.evaluate(() => navigator.clipboard.readText()).catch(() => "");
  const want = `${origin}/index.html#${shareLink}`;
  check(copied === want, "the share control copies the run's link, the runner's link of that replay",
        copied === want ? `${copied.length} characters` : `copied ${String(copied).slice(0, 80)}…`);

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "porukaton-download-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder })
    .catch(() => client.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: folder }));
  await page.click("#share-file");
  let saved = "";
  for (let i = 0; i < 100 && !saved; i++) {
    await sleep(100);
    const names = fs.readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
    saved = names.length > 0 ? path.join(folder, names[0]) : "";
  }
  const text = saved ? fs.readFileSync(saved, "utf8") : "";
  const replayText = fs.readFileSync(replayPath, "utf8");
  const runs = (t) => t.split("\n").filter((line) => /^\d/.test(line)).join("\n");
  check(saved !== "" && runs(text) !== "" && runs(text) === runs(replayText),
        "the download gives the replay file of the run, its passes as the runner's",
        saved ? `${path.basename(saved)}, ${text.length} bytes` : "nothing downloaded");
  await client.detach();
  fs.rmSync(folder, { recursive: true, force: true });

  const at = await page.evaluate((scene) => {
    return new Promise((done) => {
      const until = Date.now() + 240000;
      (function wait() {
        if (scene in Module.porukaton.firstPassOfScene || Date.now() > until) {
          done(Module.porukaton.firstPassOfScene[scene] ?? -1);
        } else {
          setTimeout(wait, 100);
        }
      })();
    });
  }, SCENE_CLEAR);
  check(at === clearPass, "the shared run reaches the clear screen at the Linux runner's pass",
        `page pass ${at}, runner pass ${clearPass}`);
  await page.close();

  // On a phone the controls lie off the picture and off the touch controls.
  const phone = await openPage(browser, "#" + shareLink, foreign, { device: devices[0] });
  await waitFor(phone.page, () => window.Module && Module.porukaton && Module.porukaton.theatre === 1 &&
                document.getElementById("share").classList.contains("shown"), 60);
  await sleep(600);
  const m = await measure(phone.page);
  const r = await phone.page.evaluate(() => {
    const b = document.getElementById("share").getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height,
             over: document.getElementById("share").classList.contains("over") };
  });
  const hits = [m.picture, ...m.controls].filter((c) => overlap(r, c));
  check(r.width > 0 && r.y >= 0 && r.y + r.height <= m.view.height && (r.over || hits.length === 0),
        `${devices[0].name}: the share controls lie on the screen, off the picture and the touch controls`,
        `${r.width.toFixed(0)} x ${r.height.toFixed(0)} px at ${r.x.toFixed(0)}, ${r.y.toFixed(0)}` +
        (r.over ? ", translucent over the picture" : ""));
  await screenshot(phone.page, "iPhone SE share controls");
  await phone.page.close();
}

// A file dropped on the page: a damaged one gets a message and nothing else happens; a
// replay file opens the page again with its link, and the theatre plays it.
async function checkDrop(browser, foreign) {
  const { page } = await openPage(browser, "", foreign);
  await titleRuns(page);
  const drop = (name, text) => page.evaluate((name, text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], name));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: data, cancelable: true }));
  }, name, text);
  const replayText = fs.readFileSync(replayPath, "utf8");
  for (const [name, text] of [["damaged.replay", replayText.slice(0, replayText.length >> 1) + "\nxx\n"],
                              ["picture.png", "\x89PNG\r\n"]]) {
    const before = await state(page);
    await drop(name, text);
    const said = await waitFor(page, () => document.getElementById("share-note").style.display === "block", 5) ?
      await page.evaluate(() => document.getElementById("share-note").textContent) : "";
    await sleep(300);  // a refusal can come within the same frame: give the game time to go on
    const after = await state(page);
    check(said.includes(name) && said.includes("not a replay the game can play") && after.passes > before.passes &&
          after.theatre !== 1 && !page.url().includes("#"),
          `a dropped ${name} gets a message and nothing else happens`, said.slice(0, 140));
    await page.evaluate(() => { document.getElementById("share-note").style.display = "none"; });
  }
  const navigated = page.waitForNavigation({ timeout: 30000 }).catch(() => null);
  await drop("clear.replay", replayText);
  await navigated;
  const playing = await waitFor(page, () => window.Module && Module.porukaton &&
                                Module.porukaton.theatre === 1 && Module.porukaton.passes > 10, 60);
  check(playing && page.url().endsWith("#" + shareLink), "a replay file dropped on the page plays in the theatre",
        `the page's address ends in its link: ${page.url().endsWith("#" + shareLink)}`);
  await page.close();
}

// A setting changed in the pause menu is kept in the browser's storage and read again
// after the page is reloaded.
async function checkSettingsKept(page) {
  await waitFor(page, (scene) => window.Module && Module.porukaton &&
                Module.porukaton.scene === scene && Module.porukaton.passes > 10, 60, SCENE_TITLE);
  // Down past Restart to the music volume, 10 -> 9.
  for (const key of ["Escape", "ArrowDown", "ArrowDown", "ArrowLeft", "Escape"]) {
    await page.keyboard.press(key);
    await sleep(100);
  }
  await sleep(500);  // the browser's storage is written in the background
  await page.reload();
  await waitFor(page, (scene) => window.Module && Module.porukaton &&
                Module.porukaton.scene === scene && Module.porukaton.passes > 10, 60, SCENE_TITLE);
  const text = await page.evaluate(() => {
    try {
      return FS.readFile("/home/web_user/.config/porukaton/settings.ini", { encoding: "utf8" });
    } catch (error) {
      return "";
    }
  });
  const volume = /^music_volume = (\d+)$/m.exec(text);
  check(volume !== null && volume[1] === "9", "a setting changed in the pause menu is there after a reload",
        volume ? `music_volume = ${volume[1]}` : "no settings file");
}

// Restart in the pause menu during a game: the run is stored, then the page starts again
// and the game kept in the browser's storage is there.
async function checkRestart(page) {
  const kept = () => page.evaluate(() => {
    try {
      return FS.readdir("/home/web_user/.local/share/porukaton/replays").filter((n) => n.endsWith(".replay")).length;
    } catch (error) {
      return 0;
    }
  });
  await waitFor(page, (scene) => window.Module && Module.porukaton &&
                Module.porukaton.scene === scene && Module.porukaton.passes > 10, 60, SCENE_TITLE);
  const before = await kept();
  await page.keyboard.press("z");
  await waitFor(page, (scene) => Module.porukaton.scene === scene, 30, SCENE_PLAY);
  await sleep(1000);
  await page.evaluate(() => { window.porukatonBeforeRestart = true; });  // gone once the page starts again
  for (const key of ["Escape", "ArrowDown", "Enter"]) {
    await page.keyboard.press(key);
    await sleep(100);
  }
  const running = await waitFor(page, () => !window.porukatonBeforeRestart && window.Module && Module.porukaton &&
                                Module.porukaton.passes > 10, 60);
  const after = running ? await kept() : 0;
  check(running && after === before + 1,
        "Restart in the pause menu starts the page again with the game before it kept",
        `replays kept: ${before} before, ${after} after`);
}

// X on the title ends the program; the page says so and offers another game.
async function checkEnd(page) {
  await waitFor(page, (scene) => window.Module && Module.porukaton &&
                Module.porukaton.scene === scene && Module.porukaton.passes > 10, 60, SCENE_TITLE);
  await page.keyboard.press("x");
  const ended = await waitFor(page, () =>
    document.getElementById("cover").style.display !== "none" &&
    document.getElementById("status").textContent.includes("The game has ended"), 10);
  check(ended, "X on the title ends the program with the page's closing message");
  check(await page.$("#again") !== null, "the closing message offers to play again");
}

// ---- Phones, tablets and a 4K screen --------------------------------------------------

const phone = (name, width, height, dpr, landscape) => ({
  name, userAgent: KnownDevices["iPhone SE"].userAgent,
  viewport: { width, height, deviceScaleFactor: dpr, isMobile: true, hasTouch: true, isLandscape: landscape },
});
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

const titleRuns = (page) => waitFor(page, (scene) => window.Module && Module.porukaton &&
                                    Module.porukaton.scene === scene && Module.porukaton.passes > 10,
                                    60, SCENE_TITLE);

async function screenshot(page, name) {
  if (shotFolder) {
    fs.mkdirSync(shotFolder, { recursive: true });
    await page.screenshot({ path: path.join(shotFolder, name.replace(/[^A-Za-z0-9]+/g, "-") + ".png") });
  }
}

// Where the picture and the controls are, as the page shows them.
function measure(page) {
  return page.evaluate(() => {
    const rect = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      const shown = getComputedStyle(document.getElementById(id)).display !== "none" && r.width > 0;
      return { x: r.left, y: r.top, width: r.width, height: r.height, shown };
    };
    const root = document.documentElement;
    return {
      view: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: Math.max(root.scrollWidth, document.body.scrollWidth),
                height: Math.max(root.scrollHeight, document.body.scrollHeight) },
      picture: rect("canvas"), mode: document.body.dataset.layout,
      controls: ["stick", "shot", "cancel", "pause"].map(rect),
    };
  });
}

const overlap = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
  a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;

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

// Touch points through the browser's own touch events.
function toucher(client) {
  return (type, points) => client.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((t) => ({ x: t.x, y: t.y, id: t.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}

async function centreOf(page, id) {
  return page.evaluate((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2 };
  }, id);
}

const state = (page) => page.evaluate(() => Object.assign({}, Module.porukaton));
const KEY_UP = 1;
const KEY_LEFT = 4;
const KEY_RIGHT = 8;
const KEY_Z = 16;

const passesIn = (page, seconds) => page.evaluate(async (ms) => {
  const start = Module.porukaton.passes;
  await new Promise((done) => setTimeout(done, ms));
  return Module.porukaton.passes - start;
}, seconds * 1000);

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
  await touch("touchStart", [{ ...shot, id: 1 }]);
  await sleep(60);
  await touch("touchEnd", []);
  check(await waitFor(page, (scene) => Module.porukaton.scene === scene, 5, SCENE_PLAY),
        "a tap on the shot button starts a game from the title");
  check(await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext &&
                      Module.SDL2.audioContext.state === "running", 5),
        "the sound runs after the first touch", `audio context ${audioBefore} before it`);
  await sleep(1500);

  const right = { x: stick.x + stick.r * 0.8, y: stick.y, id: 2 };
  const before = await state(page);
  await touch("touchStart", [right]);
  await sleep(500);
  const moved = await state(page);
  check(moved.playerX > before.playerX && (moved.keysDown & KEY_RIGHT) !== 0,
        "a thumb held on the stick's right moves the student right",
        `x ${before.playerX} -> ${moved.playerX}`);
  await touch("touchStart", [right, { ...shot, id: 3 }]);
  await sleep(300);
  const both = await state(page);
  check((both.keysDown & (KEY_RIGHT | KEY_Z)) === (KEY_RIGHT | KEY_Z),
        "two thumbs move and shoot at once", `the game reads keys ${both.keysDown}`);
  // The left thumb slides round to up, then left, without lifting.
  const upAt = await state(page);
  await touch("touchMove", [{ x: stick.x, y: stick.y - stick.r * 0.8, id: 2 }, { ...shot, id: 3 }]);
  await sleep(400);
  const up = await state(page);
  await touch("touchMove", [{ x: stick.x - stick.r * 0.8, y: stick.y, id: 2 }, { ...shot, id: 3 }]);
  await sleep(400);
  const left = await state(page);
  check((up.keysDown & (KEY_UP | KEY_Z | KEY_RIGHT)) === (KEY_UP | KEY_Z) && up.playerY < upAt.playerY &&
        (left.keysDown & (KEY_LEFT | KEY_Z | KEY_UP)) === (KEY_LEFT | KEY_Z) && left.playerX < up.playerX,
        "a thumb slides from one direction to the next, the shot held",
        `keys ${up.keysDown} then ${left.keysDown}, y ${upAt.playerY} -> ${up.playerY}, ` +
        `x ${up.playerX} -> ${left.playerX}`);
  // The system takes both touches: nothing stays down.
  await touch("touchCancel", []);
  await sleep(300);
  const released = await state(page);
  check(released.keysDown === 0, "cancelled touches leave no button down", `keys ${released.keysDown}`);

  // The pause button opens the menu; a tap on its value lowers the music; a tap on
  // Resume closes it.
  await touch("touchStart", [{ ...pause, id: 4 }]);
  await sleep(60);
  await touch("touchEnd", []);
  await sleep(200);
  const still = await passesIn(page, 0.5);
  const rows = (await state(page)).menuRows;
  check(still === 0 && rows > 0, "the pause button opens the pause menu", `${still} passes in 0.5 s, ${rows} rows`);
  await screenshot(page, "iPhone SE pause menu");
  const volume = () => page.evaluate(() => {
    try {
      const text = FS.readFile("/home/web_user/.config/porukaton/settings.ini", { encoding: "utf8" });
      const m = /^music_volume = (\d+)$/m.exec(text);
      return m ? Number(m[1]) : 10;
    } catch (error) {
      return 10;
    }
  });
  // The menu's rows as the picture draws them (shell/pause_menu_layout.cpp).
  const rowHeight = rows > 12 ? 27 : rows > 10 ? 30 : rows > 8 ? 33 : 42;
  const firstRowY = (480 - (64 + rows * rowHeight + 36)) / 2 + 62;
  const picture = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, scale: r.width / 640 };
  });
  const at = (px, row, id) => ({ x: picture.x + px * picture.scale,
                                 y: picture.y + (firstRowY + (row + 0.5) * rowHeight) * picture.scale, id });
  const musicBefore = await volume();
  await touch("touchStart", [at(70 + 500 * 0.6, 2, 5)]);  // the music, under Resume and Restart
  await sleep(60);
  await touch("touchEnd", []);
  await sleep(300);
  const musicAfter = await volume();
  check(musicAfter === musicBefore - 1, "a tap left on the music's value lowers it",
        `music volume ${musicBefore} -> ${musicAfter}`);
  await touch("touchStart", [at(110, 0, 6)]);
  await sleep(60);
  await touch("touchEnd", []);
  await sleep(200);
  const going = await passesIn(page, 0.5);
  check(going > 20 && (await state(page)).menuRows === 0, "a tap on Resume closes the menu",
        `${going} passes in 0.5 s`);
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
  offline = true;
  await page.setOfflineMode(true);
  const started = Date.now();
  await page.reload();
  const title = await titleRuns(page);
  check(title, "without a network the page loads again and runs its title",
        title ? `${Date.now() - started} ms` : "no title in 60 s");
  const client = await page.createCDPSession();
  const touch = toucher(client);
  const shot = await centreOf(page, "shot");
  await touch("touchStart", [{ ...shot, id: 1 }]);
  await sleep(60);
  await touch("touchEnd", []);
  const playing = await waitFor(page, (scene) => Module.porukaton.scene === scene, 5, SCENE_PLAY);
  check(playing && (await passesIn(page, 1)) > 30, "and a game starts and plays offline");
  await client.detach();
  await page.setOfflineMode(false);
  offline = false;
}

// A second build served in the first's place takes over at the next visit: the page
// loads again from it, and only its files are kept.
async function checkNewBuild(page) {
  served = secondSite;
  await page.reload();
  await titleRuns(page);
  const second = await waitFor(page, () => document.querySelector('meta[name="porukaton-check"]') !== null, 60);
  await titleRuns(page);
  const kept = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => name.startsWith("porukaton-"));
    const cache = await caches.open(names[0]);
    const page = await (await cache.match("index.html")).text();
    return { names, second: page.includes("porukaton-check") };
  });
  const worker = fs.readFileSync(path.join(secondSite, "sw.js"), "utf8");
  const build = /const BUILD = "([0-9a-f]+)"/.exec(worker)[1];
  check(second && kept.names.length === 1 && kept.names[0] === "porukaton-" + build && kept.second,
        "a new build replaces the kept files at the next visit",
        `page of the new build: ${second}; caches ${kept.names.join(", ")}`);
  served = site;
}

async function checkDevices(browser, foreign) {
  const first = await openPage(browser, "", foreign, { device: devices[0], intercept: false });
  const title = await titleRuns(first.page);
  check(title, "a phone's page loads and runs the title", `${Date.now() - first.started} ms`);
  for (const device of devices) {
    await first.page.emulate(device);
    await first.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await checkFit(first.page, device.name, true);
    await screenshot(first.page, device.name);
  }
  await first.page.emulate(devices[0]);
  await sleep(300);
  await checkTouchPlay(first.page);
  await screenshot(first.page, "iPhone SE playing");
  await checkInstallable(first.page);
  await checkOffline(first.page);
  if (secondSite) {
    await checkNewBuild(first.page);
  }
  await first.page.close();

  const desk = await openPage(browser, "", foreign, { device: { viewport: { width: 3840, height: 2160 },
    userAgent: await browser.userAgent() } });
  await titleRuns(desk.page);
  await checkFit(desk.page, "4K screen", false);
  const width = await desk.page.evaluate(() => document.getElementById("canvas").style.width);
  check(width === "2560px", "a 4K screen shows the picture four times enlarged", `canvas ${width} wide`);
  await screenshot(desk.page, "4K screen");
  await desk.page.close();

  if (figures) {
    const slow = await openPage(browser, "", foreign, { device: devices[0],
      before: async (page) => (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: 4 }) });
    await titleRuns(slow.page);
    const ms = Date.now() - slow.started;
    const rate = (await passesIn(slow.page, 5)) / 5;
    console.log(`figure: on a 4x slowed-down phone the title runs ${ms} ms after the load, ` +
                `at ${rate.toFixed(1)} passes a second`);
    await slow.page.close();
  }
}

const foreign = [];
try {
  if (devicesOnly) {
    await checkDevices(browser, foreign);
  }
  if (shareOnly || (!devicesOnly && !titleOnly && shareLink)) {
    await checkShareLink(browser, foreign);
    await checkDrop(browser, foreign);
  }
  if (shareOnly) {
    const kept = await openPage(browser, "", foreign);
    await titleRuns(kept.page);
    await checkPlay(kept.page);
    await checkReplayKept(kept.page);
    await kept.page.close();
  }
  const first = devicesOnly || shareOnly ? null : await openPage(browser, "", foreign);
  if (first) {
    await checkTitle(first.page, first.started);
  }
  if (first && !titleOnly) {
    await checkPace(first.page);
    await checkPlay(first.page);
    await checkReplayKept(first.page);
    await first.page.close();
    lateDelay = 4000;
    // In a context of its own, where no service worker of the pages before has kept the
    // files the server holds back; watched from its first moment, since the wait for them
    // starts before the load event.
    const fresh = await browser.createBrowserContext();
    const replay = await openPage(browser, "?replay=check.replay", foreign,
                                  { waitUntil: "domcontentloaded", context: fresh });
    await checkWaitForFiles(replay.page);
    lateDelay = 0;
    await checkReplay(replay.page);
    await replay.page.close();
    await fresh.close();
    const last = await openPage(browser, "", foreign);
    await checkSettingsKept(last.page);
    await checkRestart(last.page);
    await checkEnd(last.page);
    await last.page.close();
    await checkDevices(browser, foreign);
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
