// Plays the browser build in Debian's Chromium and checks what a player would see.
//
//   node check.mjs SITE ASSETS REPLAY CLEAR_PASS
//
// SITE is the built folder; ASSETS the pictures it was packed from (the reference for
// the pixel checks); REPLAY a replay the Linux runner reaches the clear screen with at
// pass CLEAR_PASS. The folder is served on 127.0.0.1 and nothing may be asked of any
// other host. Ends with "N passed, N failed"; the exit code is 1 when a check failed.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [site, assets, replayPath, clearPassText] = process.argv.slice(2);
if (!site || !assets || !replayPath || !clearPassText) {
  console.error("usage: node check.mjs SITE ASSETS REPLAY CLEAR_PASS");
  process.exit(2);
}
const clearPass = Number(clearPassText);
// PORUKATON_CHECK_PART=title: only the title screen's checks (the damaged-data runs).
const titleOnly = process.env.PORUKATON_CHECK_PART === "title";
const port = Number(process.env.PORUKATON_CHECK_PORT || 8751);
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";

const SCENE_TITLE = 0;
const SCENE_PLAY = 2;
const SCENE_CLEAR = 9;

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".replay": "application/octet-stream",
};

// The packs the page fetches after the title starts; while `lateDelay` is above 0 the
// server holds them back that many ms, as a slow network would.
const latePacks = new Set(["/porukaton-play.data", "/porukaton-music.data"]);
let lateDelay = 0;

// The site, the replay as /check.replay and the reference pictures under /reference/.
function serve(request, response) {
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
    file = path.join(site, name === "/" ? "index.html" : name);
  }
  const inside = [site, assets].some((root) => path.resolve(file).startsWith(path.resolve(root)));
  if ((!inside && file !== replayPath) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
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

async function openPage(browser, query, foreign) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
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
  await page.goto(`http://127.0.0.1:${port}/index.html${query}`);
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
  const width = await page.evaluate(() => document.getElementById("canvas").style.width);
  check(width === "640px", "a 1280 x 800 window shows the picture at the largest whole scale that fits",
        `canvas ${width} wide`);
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
// a loading line and its passes held, then goes on when they are in.
async function checkWaitForFiles(page) {
  const waited = await waitFor(page, (scene) => Module.porukaton && Module.porukaton.scene === scene &&
                               document.getElementById("cover").style.display !== "none" &&
                               document.getElementById("status").textContent.includes("Loading"), 30, SCENE_PLAY);
  const before = await page.evaluate(() => Module.porukaton.passes);
  await sleep(500);
  const after = await page.evaluate(() => Module.porukaton.passes);
  check(waited && after === before, "a play scene entered before its files waits with a loading line",
        waited ? `pass ${before}, ${after - before} passes in 0.5 s of the wait` : "no wait seen");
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

// A setting changed in the pause menu is kept in the browser's storage and read again
// after the page is reloaded.
async function checkSettingsKept(page) {
  await waitFor(page, (scene) => window.Module && Module.porukaton &&
                Module.porukaton.scene === scene && Module.porukaton.passes > 10, 60, SCENE_TITLE);
  for (const key of ["Escape", "ArrowDown", "ArrowLeft", "Escape"]) {  // music volume 10 -> 9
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

const foreign = [];
try {
  const first = await openPage(browser, "", foreign);
  await checkTitle(first.page, first.started);
  if (!titleOnly) {
    await checkPace(first.page);
    await checkPlay(first.page);
    await first.page.close();
    lateDelay = 4000;
    const replay = await openPage(browser, "?replay=check.replay", foreign);
    await checkWaitForFiles(replay.page);
    lateDelay = 0;
    await checkReplay(replay.page);
    await replay.page.close();
    const last = await openPage(browser, "", foreign);
    await checkSettingsKept(last.page);
    await checkEnd(last.page);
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
