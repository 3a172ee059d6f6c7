// A replay played in the page (?replay=check.replay, the Linux runner's autoplayed clear):
// its Z on the title comes before the play scene's files, which the server holds back
// as a slow network would, so the game waits with a loading line and its passes held;
// then it reaches the clear screen at the Linux runner's pass.
//
//   PORUKATON_CHECK_SITE=SITE PORUKATON_CHECK_REPLAY=FILE PORUKATON_CHECK_CLEAR_PASS=N \
//     node --test replay.test.mjs
import { test } from "node:test";
import { SCENE_CLEAR, SCENE_PLAY, check, env, noForeign, useSite, waitFor } from "./lib/harness.mjs";

const h = useSite(env.site, { files: { "/check.replay": env.replay } });

test("a replay waits for the play scene's files, then reaches the clear at the runner's pass", async () => {
  h.server.held = { "/porukaton-play.data": 4000, "/porukaton-music.data": 4000 };
  // In a context of its own, where no service worker of other pages has kept the files
  // the server holds back; watched from its first moment, since the wait for them
  // starts before the load event.
  const fresh = await h.browser.createBrowserContext();
  const { page } = await h.open("?replay=check.replay", { waitUntil: "domcontentloaded", context: fresh });
  // The check may come upon the wait late on a busy machine, so it watches what is left
  // of it, up to 0.5 s, at every refresh while the line shows.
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
  h.server.held = {};

  const cleared = await waitFor(page, (scene) => Module.porukaton && (scene in Module.porukaton.firstPassOfScene),
                                240, SCENE_CLEAR);
  const at = cleared ? await page.evaluate((scene) => Module.porukaton.firstPassOfScene[scene], SCENE_CLEAR) : -1;
  check(at === env.clearPass, "the replay reaches the clear screen at the Linux runner's pass",
        `page pass ${at}, runner pass ${env.clearPass}`);
  await page.close();
  await fresh.close();
});

test("no request to any other host", () => noForeign(h));
