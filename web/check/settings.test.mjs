// The pause menu on the page: a setting changed there is kept in the browser's storage
// and read again after a reload; Restart during a game starts the page again with the
// game before it kept; X on the title asks once, and then ends the program with the
// page's closing message, which offers another game.
//
//   PORUKATON_CHECK_SITE=SITE node --test settings.test.mjs
import { test } from "node:test";
import {
  DATA, SCENE_PLAY, SETTINGS, check, env, noForeign, passesOn, press, sceneIs, storedFiles, titleRuns, until,
  useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);
let page = null;

test("a setting changed in the pause menu is there after a reload", async () => {
  page = (await h.open("")).page;
  await titleRuns(page);
  // Down past Restart to the music volume, 10 -> 9.
  await press(page, "Escape");
  await waitFor(page, () => Module.porukaton.menuRows > 0, 5);
  for (const key of ["ArrowDown", "ArrowDown", "ArrowLeft", "Escape"]) {
    await press(page, key);
  }
  // The browser's storage is written in the background: waited for in the store.
  await until(async () => /^music_volume = 9$/m.test((await storedFiles(page, SETTINGS))[SETTINGS +
                                                                                           "/settings.ini"] || ""), 10);
  await page.reload();
  await titleRuns(page);
  const text = await page.evaluate((folder) => {
    try {
      return FS.readFile(folder + "/settings.ini", { encoding: "utf8" });
    } catch (error) {
      return "";
    }
  }, SETTINGS);
  const volume = /^music_volume = (\d+)$/m.exec(text);
  check(volume !== null && volume[1] === "9", "a setting changed in the pause menu is there after a reload",
        volume ? `music_volume = ${volume[1]}` : "no settings file");
});

// Restart in the pause menu during a game: the run is stored, then the page starts again
// and the game kept in the browser's storage is there.
test("Restart in the pause menu keeps the game before it", async () => {
  const kept = () => page.evaluate((data) => {
    try {
      return FS.readdir(data + "/replays").filter((n) => n.endsWith(".replay")).length;
    } catch (error) {
      return 0;
    }
  }, DATA);
  await titleRuns(page);
  const before = await kept();
  await press(page, "z");
  await sceneIs(page, SCENE_PLAY, 30);
  // A second of the year played, its run kept in the page's files.
  await passesOn(page, 60);
  await waitFor(page, ([data, n]) => FS.readdir(data + "/replays").filter((f) => f.endsWith(".replay")).length > n,
                5, [DATA, before]);
  await page.evaluate(() => { window.porukatonBeforeRestart = true; });  // gone once the page starts again
  await press(page, "Escape");
  await waitFor(page, () => Module.porukaton.menuRows > 0, 5);
  await press(page, "ArrowDown");
  await page.keyboard.down("Enter");
  await waitFor(page, () => !window.porukatonBeforeRestart, 30);
  await page.keyboard.up("Enter");
  const running = await waitFor(page, () => !window.porukatonBeforeRestart && window.Module && Module.porukaton &&
                                Module.porukaton.passes > 10, 60);
  const after = running ? await kept() : 0;
  check(running && after === before + 1,
        "Restart in the pause menu starts the page again with the game before it kept",
        `replays kept: ${before} before, ${after} after`);
});

// X on the title asks once (the page's question, Esc stays); X again, or Enter, ends
// the program; the page says so and offers another game.
test("X on the title asks, then ends the program", async () => {
  await titleRuns(page);
  await press(page, "x");
  const asked = await waitFor(page, () => document.body.dataset.asking === "quit", 5);
  const still = await page.evaluate(() => Module.porukaton.scene === porukatonRules.sceneTitle && !Module.porukatonOver);
  check(asked && still, "X on the title asks before the game ends");
  await press(page, "Escape");
  const stayed = await waitFor(page, () => document.body.dataset.asking === "", 5) &&
    await passesOn(page, 10, 10);
  check(stayed, "Esc answers it: the title goes on");
  await press(page, "x");
  await waitFor(page, () => document.body.dataset.asking === "quit", 5);
  await press(page, "Enter");
  const ended = await waitFor(page, () =>
    document.getElementById("cover").style.display !== "none" &&
    document.getElementById("status").textContent.includes("The game has ended"), 10);
  check(ended, "X on the title ends the program with the page's closing message");
  check(await page.$("#again") !== null, "the closing message offers to play again");
  await page.close();
});

test("no request to any other host", () => noForeign(h));
