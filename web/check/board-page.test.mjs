// The game's own board page ("Board / ランキング" in the pause menu) on the page, against a
// porukaton-board on 127.0.0.1 that this check starts (its SQLite engine, a folder of its
// own, the page's origin allowed): the player opts in with a name typed on the keyboard,
// a cleared year kept in the browser's storage is sent from the page ("send my best kept
// clear") and ranked, the table is shown, its first entry is watched in the page's
// theatre (the page opens the entry's link: the same link the board gives for that run)
// and raced (a new game with the run as its ghost, ?race). The board named by ?board=
// stays named across the pages. Screenshots of the board page on the desktop (and a wide
// one, with the page's column of the board beside the picture) and on two phones (the
// menu opened with the touch controls' pause button, the on-screen keyboard open) go to
// PORUKATON_CHECK_OUTPUT.
//
//   PORUKATON_CHECK_SITE=SITE PORUKATON_CHECK_BOARD=porukaton-board \
//     PORUKATON_CHECK_KEPT_CLEAR=FILE node --test board-page.test.mjs
import { after, test } from "node:test";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  DATA, KnownDevices, SCENE_PLAY, SETTINGS, centreOf, check, env, frames, noForeign, press, sceneIs, screenshot,
  tap, titleRuns, toucher, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);
const NAME = "WebTester";
const CARD_RANKED = 3;  // host/host_board.h: the results card's state "ranked"
const board = { child: null, origin: "", folder: "" };

// The board, started by the first test that needs it, once the page's server has its
// port: it must allow that origin.
let boardStarted = null;
function startBoard() {
  boardStarted = boardStarted || new Promise((resolve, reject) => {
    board.folder = fs.mkdtempSync(path.join(os.tmpdir(), "porukaton-board-page-"));
    board.child = spawn(env.board, ["--listen", "127.0.0.1:0", "--data", board.folder, "--allow-origin",
                                    h.server.origin, "--verifiers", "2", "--quiet"],
                        { stdio: ["ignore", "pipe", "pipe"] });
    let seen = "";
    const look = (data) => {
      seen += data.toString();
      const m = /listening on (127\.0\.0\.1:\d+)/.exec(seen);
      if (m) {
        board.origin = `http://${m[1]}`;
        resolve();
      }
    };
    board.child.stdout.on("data", look);
    board.child.stderr.on("data", look);
    board.child.on("exit", (code) => reject(new Error(`the board ended (${code}): ${seen}`)));
    setTimeout(() => reject(new Error(`the board did not start: ${seen}`)), 15000);
  });
  return boardStarted;
}
after(() => {
  board.child?.kill();
  if (board.folder) {
    fs.rmSync(board.folder, { recursive: true, force: true });
  }
});

// The board's own answers, read here (never through the page).
async function boardJson(route) {
  const answer = await fetch(board.origin + route, { signal: AbortSignal.timeout(5000) });
  return answer.json();
}

const query = () => `?board=${encodeURIComponent(board.origin)}`;
const published = (page) => page.evaluate(() => Object.assign({}, Module.porukaton));

// Keys pressed as a player does (the browser's own key events), or given to the game from
// the page's script, as the page gives it keys itself: a phone's page keeps its touch
// controls for those (web/touch.js hides them at a real key).
const codes = { Escape: ["Escape", 27], Enter: ["Enter", 13], ArrowUp: ["ArrowUp", 38],
                ArrowDown: ["ArrowDown", 40], ArrowLeft: ["ArrowLeft", 37], ArrowRight: ["ArrowRight", 39] };
async function keys(page, ...names) {
  for (const name of names) {
    if (page.porukatonKeysFromScript) {
      const [code, keyCode] = codes[name];
      const send = (type) => page.evaluate(([t, k, c, n]) => {
        document.getElementById("canvas").dispatchEvent(new KeyboardEvent(t, { key: k, code: c, keyCode: n, which: n,
                                                                               bubbles: true, cancelable: true }));
      }, [type, name, code, keyCode]);
      await send("keydown");
      await frames(page, 3);
      await send("keyup");
      await frames(page, 3);
    } else {
      await press(page, name);
    }
  }
}

// The pause menu opened (unless it is) and its board page reached: the row above the
// controls and Quit.
async function openBoardPage(page) {
  if (!(await published(page)).menuRows) {
    await keys(page, "Escape");
  }
  await waitFor(page, () => Module.porukaton.menuRows > 1, 5);
  const main = (await published(page)).menuRows;
  await keys(page, "ArrowUp", "ArrowUp", "ArrowUp", "Enter");
  // Another page of the menu (its rows are the board page's own).
  return waitFor(page, (rows) => Module.porukaton.menuRows > 0 && Module.porukaton.menuRows !== rows, 5, main);
}

// The table of clears shown on the board page: its row is `downs` below the cursor.
async function showClears(page, downs) {
  await keys(page, ...Array(downs).fill("ArrowDown"), "Enter");
  return waitFor(page, () => Module.porukaton.boardEntries > 0, 10);
}

// The touch menu's row named `name` tapped where the game says its rows lie (it publishes
// the touch menu's measures, shell/touch_menu.h), turning its pages with the page buttons'
// right half first; true once another page of the menu is open.
async function tapTouchMenuRow(page, touch, name) {
  const measures = () => page.evaluate(() => {
    const s = Module.porukaton;
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { names: (s.menuNames || "").split("|"), page: s.menuPage, perPage: s.menuRowsPerPage,
             scale: r.width / 640, x: r.left, y: r.top, firstRowY: s.menuFirstRowY, rowHeight: s.menuRowHeight,
             pagerY: s.menuPagerY, panelX: s.menuPanelX, panelWidth: s.menuPanelWidth, rows: s.menuRows };
  });
  let m = await measures();
  const line = m.names.indexOf(name);
  const at = (px, py, id) => ({ x: m.x + px * m.scale, y: m.y + py * m.scale, id });
  for (let turn = 0; turn < 8 && line >= 0 && Math.floor(line / m.perPage) !== m.page; turn++) {
    await tap(page, touch, at(m.panelX + m.panelWidth - 30, m.pagerY + m.rowHeight / 2, 20 + turn));
    m = await measures();
  }
  if (line < 0 || Math.floor(line / m.perPage) !== m.page) {
    return false;
  }
  await tap(page, touch, at(m.panelX + 40, m.firstRowY + (line % m.perPage + 0.5) * m.rowHeight, 30));
  return waitFor(page, () => Module.porukaton.menuRows > 0 && Module.porukaton.menuTouch === 0, 5);
}

// The page started again (a new document) on a run: theatre 1 watching it, 0 racing it.
function pageStartedAgain(page, theatre, seconds) {
  return waitFor(page, (t) => window.porukatonCheckMark === undefined && window.Module && Module.porukaton &&
                 Module.porukaton.passes > 10 && Module.porukaton.theatre === t, seconds, theatre);
}

test("the board page: opt in, a kept clear sent and ranked, the table, an entry watched and raced", async () => {
  const started = Date.now();
  await startBoard();
  const { page } = await h.open(query());
  const said = [];  // what the game says on its standard error, over every page it starts
  page.on("console", (message) => said.push(message.text()));
  check(await titleRuns(page), "the page with a board named plays its title");
  // A cleared year kept in the browser's storage, as the game keeps its runs.
  await page.evaluate(([data, text]) => {
    FS.mkdirTree(data + "/replays");
    FS.writeFile(data + "/replays/20261219-120000.replay", text);
  }, [DATA, fs.readFileSync(env.keptClear, "utf8")]);
  await page.focus("#canvas");

  // ---- opting in ------------------------------------------------------------------------------
  check(await openBoardPage(page), "the pause menu's board page opens");
  await keys(page, "Enter");  // take part: not joined yet, the name first
  check(await waitFor(page, () => Module.porukaton.boardKeyboard === 1, 5), "taking part asks for a name first");
  await page.keyboard.type(NAME, { delay: 40 });
  await frames(page, 3);
  await screenshot(page, env.shots, "board page name typed desktop");
  await keys(page, "Enter");  // done: the name goes to the board
  const joined = await waitFor(page, () => Module.porukaton.boardReady === 1, 10);
  await frames(page, 3);
  await screenshot(page, env.shots, "board page joined desktop");
  const settings = await page.evaluate((folder) => {
    try {
      return FS.readFile(folder + "/settings.ini", { encoding: "utf8" });
    } catch (error) {
      return "";
    }
  }, SETTINGS);
  check(joined && /^board = yes$/m.test(settings) && new RegExp(`^board_name = ${NAME}$`, "m").test(settings) &&
        /^board_token = \S+$/m.test(settings) && !/^board_url/m.test(settings),
        "a name typed on the page joins the board: the token kept in the settings file, ?board='s address not",
        settings.split("\n").filter((line) => line.startsWith("board")).map((l) => l.replace(/= .{6,}$/, "= …"))
          .join("; "));

  // ---- a cleared year reaches the board ---------------------------------------------------------
  await keys(page, "ArrowDown", "ArrowDown", "Enter");  // from the name's row: send my best kept clear
  const ranked = await waitFor(page, (want) => Module.porukaton.boardCard === want, 20, CARD_RANKED);
  const table = await boardJson("/api/v1/boards/clear?limit=10");
  const entry = (table.entries || []).find((e) => e.player === NAME);
  check(ranked && entry !== undefined, "the kept clear sent from the page is ranked on the board",
        entry ? `rank ${entry.rank}, ${entry.seconds} s` : JSON.stringify(table).slice(0, 160));

  // ---- the table --------------------------------------------------------------------------------
  await keys(page, "ArrowDown", "Enter");  // Clear: the table's first page
  const listed = await waitFor(page, () => Module.porukaton.boardEntries > 0, 10);
  const shown = await published(page);
  check(listed && shown.boardEntries === table.entries.length, "the board page shows the table of clears",
        `${shown.boardEntries} entries, the board has ${table.entries.length}`);
  await frames(page, 3);
  await screenshot(page, env.shots, "board page table desktop");

  // ---- the first entry watched in the theatre ------------------------------------------------
  const run = await boardJson(`/api/v1/runs/${encodeURIComponent(entry.id)}`);
  await page.evaluate(() => { window.porukatonCheckMark = true; });  // gone once the page starts again
  await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  const watching = await pageStartedAgain(page, 1, 30);
  const watched = await page.evaluate(() => ({ hash: location.hash, search: location.search,
                                               shared: document.body.dataset.shared || "" }));
  check(watching && watched.hash === "#" + run.link && watched.shared === "replay",
        "the entry chosen on the board page plays in the page's theatre: the board's link of that run",
        `${watched.hash.slice(0, 24)}… (${watched.hash.length - 1} characters), the board's ` +
        `${String(run.link).length}`);
  check(new URLSearchParams(watched.search).get("board") === board.origin &&
        await waitFor(page, () => Module.porukaton.boardReady === 1, 10),
        "the board stays named on the page that plays it, and the player joined (the token was stored)",
        watched.search);
  await screenshot(page, env.shots, "board entry in the theatre desktop");

  // ---- and raced ----------------------------------------------------------------------------------
  check(await openBoardPage(page), "the board page opens in the theatre");
  check(await showClears(page, 4), "the table comes again on the new page");
  await page.evaluate(() => { window.porukatonCheckMark = true; });
  await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowRight", "Enter");
  const racing = await pageStartedAgain(page, 0, 30);
  const raced = await page.evaluate(() => ({ hash: location.hash, search: location.search,
                                             shared: document.body.dataset.shared || "" }));
  const asked = new URLSearchParams(raced.search);
  check(racing && raced.hash === "#" + run.link && raced.shared === "race" && asked.has("race") &&
        asked.get("board") === board.origin,
        "raced from the board page: a new game with the entry's run as its ghost, the board still named",
        raced.search.slice(0, 80));
  await page.focus("#canvas");
  await press(page, "z");
  const refused = said.filter((line) => /porukaton: (no ghost|.*refused|.*cannot)/.test(line));
  check(await sceneIs(page, SCENE_PLAY, 10) && refused.length === 0, "the race starts, its ghost taken",
        refused.join("; ").slice(0, 160));
  console.log(`figure: the board page's check took ${((Date.now() - started) / 1000).toFixed(1)} s`);
  await page.close();
});

// The board page as a phone shows it: opened with the touch controls' pause button, the
// on-screen keyboard open, then the table; each in a fresh browser context (not joined).
for (const device of [KnownDevices["Pixel 5"], KnownDevices["iPhone SE"]]) {
  test(`${device.name}: the board page with the touch controls`, async () => {
    await startBoard();
    const context = await h.browser.createBrowserContext();
    const { page } = await h.open(query(), { device, context });
    page.porukatonKeysFromScript = true;
    check(await titleRuns(page), `${device.name}: the title plays`);
    const client = await page.createCDPSession();
    const touch = toucher(client);
    await tap(page, touch, { x: 4, y: 4, id: 1 });  // the first touch brings the touch controls
    await waitFor(page, () => document.body.classList.contains("touch"), 5);
    await tap(page, touch, { ...(await centreOf(page, "pause")), id: 2 });
    const open = await waitFor(page, () => Module.porukaton.menuRows > 0 && Module.porukaton.menuTouch === 1, 5);
    const onPage = open && await tapTouchMenuRow(page, touch, "Board");
    check(open && onPage, `${device.name}: the pause button opens the touch menu, a tap on Board its board page`);
    await frames(page, 3);
    await screenshot(page, env.shots, `board page ${device.name}`);
    await keys(page, "Enter");
    check(await waitFor(page, () => Module.porukaton.boardKeyboard === 1, 5),
          `${device.name}: taking part opens the on-screen keyboard for the name`);
    await frames(page, 3);
    await screenshot(page, env.shots, `board page keyboard ${device.name}`);
    await keys(page, "Escape");  // the keyboard closed, on the name's row
    await waitFor(page, () => Module.porukaton.boardKeyboard === 0, 5);
    check(await showClears(page, 3), `${device.name}: the table of clears is shown`);
    await frames(page, 3);
    const still = await page.evaluate(() => document.body.classList.contains("touch"));
    check(still, `${device.name}: the touch controls stay through the board page`);
    await screenshot(page, env.shots, `board page table ${device.name}`);
    await client.detach();
    await page.close();
    await context.close();
  });
}

// A wide desktop: the game's board page over the picture and the page's own column of
// the same board beside it, both with the entry sent above.
test("a wide desktop: the board page and the board's column beside the picture", async () => {
  await startBoard();
  const context = await h.browser.createBrowserContext();
  const { page } = await h.open(query(), { context, viewport: { width: 1920, height: 1080 } });
  check(await titleRuns(page), "the wide page plays its title");
  const column = await waitFor(page, (name) => {
    const view = document.getElementById("board-view");
    return !view.hidden && Array.from(view.querySelectorAll("td.player")).some((td) => td.textContent === name);
  }, 10, NAME);
  await page.focus("#canvas");
  check(column && await openBoardPage(page) && await showClears(page, 4),
        "the board's column lists the entry beside the picture, and the game's board page its table");
  await frames(page, 3);
  await screenshot(page, env.shots, "board page wide desktop");
  await page.close();
  await context.close();
});

// A kept run chosen on the pause menu's Replays page: the page runs one run, so it is
// handed the run's link and opens it in its theatre once the run under way is stored.
test("a kept run chosen on the Replays page plays in the page's theatre", async () => {
  const context = await h.browser.createBrowserContext();
  const { page } = await h.open("", { context });
  check(await titleRuns(page), "the page plays its title");
  await page.evaluate(([data, text]) => {
    FS.mkdirTree(data + "/replays");
    FS.writeFile(data + "/replays/20261219-120000.replay", text);
  }, [DATA, fs.readFileSync(env.keptClear, "utf8")]);
  await page.focus("#canvas");
  await keys(page, "Escape");
  check(await waitFor(page, () => Module.porukaton.menuRows > 1, 5), "the pause menu opens");
  const main = (await published(page)).menuRows;
  // Resume, Restart, the two volumes, Records, Replays (no window-size row in a browser).
  await keys(page, "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter");
  const listed = await waitFor(page, (rows) => Module.porukaton.menuRows > 0 && Module.porukaton.menuRows !== rows,
                               5, main);
  await page.evaluate(() => { window.porukatonCheckMark = true; });  // gone once the page starts again
  await keys(page, "ArrowDown", "Enter");  // the newest kept run: watch it
  const watching = listed && await pageStartedAgain(page, 1, 30);
  const shown = await page.evaluate(() => ({ hash: location.hash, shared: document.body.dataset.shared || "" }));
  check(watching && /^#r1\.[A-Za-z0-9_-]+$/.test(shown.hash) && shown.shared === "replay",
        "the kept run chosen on the Replays page plays in the page's theatre, opened by its link",
        `${shown.hash.slice(0, 24)}… (${Math.max(0, shown.hash.length - 1)} characters)`);
  await page.close();
  await context.close();
});

test("no request to any other host", () => noForeign(h));
