// The page's first screen and play in Debian's Chromium: the title's picture and prompt,
// the footer's version, the picture filling a 1280 x 800 window, the pace, Z starting a
// game with the sound, the game standing still while the page has no focus or is
// hidden, and the game played kept in the browser's storage over a reload.
//
//   PORUKATON_CHECK_SITE=SITE PORUKATON_CHECK_ASSETS=ASSETS node --test title.test.mjs
//
// With PORUKATON_CHECK_PART=title only the title's checks run (scripts/check-web.sh runs
// them so on damaged copies of the data, which must fail: each check says "ok: …" or
// "FAIL: …" on a line of its own).
import { test } from "node:test";
import {
  DATA, SCENE_PLAY, check, compare, env, noForeign, passesIn, press, replaysIn, sceneIs, storedFiles,
  titleRuns, until, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site, { folders: { "/reference/": env.assets } });
const titleOnly = env.part === "title";
let page = null;

test("the title screen: its picture, the prompt, the page's fit and footer", async () => {
  const opened = await h.open("");
  page = opened.page;
  const title = await titleRuns(page);
  check(title, "the page loads and the game runs its title screen",
        title ? `${Date.now() - opened.started} ms from load to the title's passes` : "no title in 60 s");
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
  check(env.version !== "" && footer.text === `ポルカトン！！ ${env.version}` && footer.shown,
        "the page's footer names the version, in sight", `"${footer.text}"${footer.shown ? "" : ", not in sight"}`);
});

// 60 passes a second, measured over 5 s. A shared machine can starve the browser for a
// moment, so up to three measures are taken; one must be within a pass of 60.
test("the pace", { skip: titleOnly }, async () => {
  const measures = [];
  for (let i = 0; i < 3; i++) {
    measures.push(await passesIn(page, 5) / 5);
    if (Math.abs(measures[i] - 60) <= 1) {
      break;
    }
  }
  check(Math.abs(measures[measures.length - 1] - 60) <= 1, "the game runs 60 passes a second",
        measures.map((m) => m.toFixed(2)).join(", ") + " passes a second over 5 s");
});

// The first key: the sound runs, Z starts a game, the page does not scroll.
test("play: the first key, the focus lost, the page hidden", { skip: titleOnly }, async () => {
  const before = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ?
                                     Module.SDL2.audioContext.state : "none");
  const scrolled = await page.evaluate(() => window.scrollY);
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("z");
  check(await sceneIs(page, SCENE_PLAY, 5), "Z on the title starts a game");
  const running = await waitFor(page, () => Module.SDL2 && Module.SDL2.audioContext &&
                                Module.SDL2.audioContext.state === "running", 5);
  check(running, "the sound runs after the first key", `audio context ${before} before it`);
  check(await page.evaluate(() => window.scrollY) === scrolled, "the arrow keys do not scroll the page");
  // The board drawn: waited for on the canvas itself.
  const reference = ["/reference/イラスト/ボード/左.png", 0, 16, { x: 0, y: 24, w: 32, h: 430 }];
  let board = { same: 0 };
  await until(async () => (board = await compare(page, ...reference)).same > 0.95, 5);
  check(board.same > 0.95, "the play screen's board is drawn",
        `${(100 * board.same).toFixed(1)} % of the left board's pixels`);

  // The page loses the focus (as when the player clicks elsewhere): the game stands still.
  await page.evaluate(() => {
    window.dispatchEvent(new FocusEvent("focus"));
    window.dispatchEvent(new FocusEvent("blur"));
  });
  // Still once two of the page's refreshes have run no pass.
  await waitFor(page, () => new Promise((done) => {
    const from = Module.porukaton.passes;
    requestAnimationFrame(() => requestAnimationFrame(() => done(Module.porukaton.passes === from)));
  }), 5);
  const held = await passesIn(page, 1);
  check(held === 0, "a page that loses the focus stands the game still", `${held} passes in 1 s`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  await waitFor(page, () => Module.porukaton.menuRows > 0, 5);
  await press(page, "Escape");  // the pause menu that opened closes
  const resumed = await passesIn(page, 1);
  check(resumed > 50, "it goes on when the focus is back and the pause menu closed", `${resumed} passes in 1 s`);

  // Another tab in front hides the page: the game stands still, and when the page is
  // shown again the pause menu waits for the player, as after a minimised window.
  const other = await h.browser.newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState === "hidden", 5);
  const hidden = await page.evaluate(() => document.visibilityState);
  const whileHidden = await passesIn(page, 1);
  await page.bringToFront();
  await waitFor(page, () => document.visibilityState === "visible" && Module.porukaton.menuRows > 0, 5);
  const afterShown = await passesIn(page, 1);
  check(hidden === "hidden" && whileHidden === 0 && afterShown === 0,
        "a hidden page stands still, and shown again it waits in the pause menu",
        `page ${hidden}, ${whileHidden} passes while hidden, ${afterShown} passes in 1 s after`);
  await other.close();
  await press(page, "Escape");
  const again = await passesIn(page, 1);
  check(again > 50, "it goes on when the pause menu is closed", `${again} passes in 1 s`);
});

// The game being played is kept as a replay in the browser's storage, there after a reload.
test("the game played is kept over a reload", { skip: titleOnly }, async () => {
  // The storage is written in the background after the first snapshot: waited for in the store.
  await until(async () => replaysIn(await storedFiles(page)).length > 0, 30);
  await page.reload();
  await titleRuns(page);
  const kept = await page.evaluate((data) => {
    const folder = data + "/replays";
    try {
      return FS.readdir(folder).filter((name) => name.endsWith(".replay"))
        .map((name) => ({ name, text: FS.readFile(folder + "/" + name, { encoding: "utf8" }) }));
    } catch (error) {
      return [];
    }
  }, DATA);
  const replays = kept.filter((file) => file.text.startsWith("porukaton-replay"));
  check(replays.length > 0, "a game played leaves a replay in the browser's storage over a reload",
        replays.length > 0 ? `${replays.length} kept, ${replays[0].name} of ${replays[0].text.length} bytes`
                           : "no kept replay");
  await page.close();
});

test("no request to any other host", () => noForeign(h));
