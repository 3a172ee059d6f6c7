// Sharing on the page: the share link of the Linux runner's cleared replay, opened in a
// fresh page, plays it in the theatre to the clear at the runner's pass; the page's
// share control gives the same link back, copied to the clipboard, and downloads the
// replay file; on a phone the share controls lie off the picture and the touch
// controls. A file dropped on the page: a damaged one gets a message and nothing else
// happens; a replay file opens the page again with its link, and the theatre plays it.
//
//   PORUKATON_CHECK_SITE=SITE PORUKATON_CHECK_REPLAY=FILE PORUKATON_CHECK_CLEAR_PASS=N \
//     PORUKATON_CHECK_LINK=FILE node --test share.test.mjs
import { test } from "node:test";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  KnownDevices, SCENE_CLEAR, check, env, measure, noForeign, overlap, passesOn, screenshot, state, titleRuns,
  until, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);

test("a share link plays in the theatre; the share controls give it back", async () => {
  const origin = h.server.origin;
  await h.browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                       "clipboard-sanitized-write"]);
  const { page } = await h.open("#" + env.link);
  console.log(`figure: the share link of the cleared year is ${env.link.length} characters ` +
              `(${(origin + "/index.html#").length + env.link.length} with this page's address)`);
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
  await screenshot(page, env.shots, "share controls in the theatre");
  await page.click("#share-link");
  const copied = await waitFor(page, () => typeof window.porukatonShared === "string", 5) &&
    await page.evaluate(() => navigator.clipboard.readText()).catch(() => "");
  const want = `${origin}/index.html#${env.link}`;
  check(copied === want, "the share control copies the run's link, the runner's link of that replay",
        copied === want ? `${copied.length} characters` : `copied ${String(copied).slice(0, 80)}…`);

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "porukaton-download-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder })
    .catch(() => client.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: folder }));
  await page.click("#share-file");
  let saved = "";
  await until(() => {
    const names = fs.readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
    saved = names.length > 0 ? path.join(folder, names[0]) : "";
    return saved !== "";
  }, 10);
  const text = saved ? fs.readFileSync(saved, "utf8") : "";
  const replayText = fs.readFileSync(env.replay, "utf8");
  const runs = (t) => t.split("\n").filter((line) => /^\d/.test(line)).join("\n");
  check(saved !== "" && runs(text) !== "" && runs(text) === runs(replayText),
        "the download gives the replay file of the run, its passes as the runner's",
        saved ? `${path.basename(saved)}, ${text.length} bytes` : "nothing downloaded");
  await client.detach();
  fs.rmSync(folder, { recursive: true, force: true });

  const cleared = await waitFor(page, (scene) => scene in Module.porukaton.firstPassOfScene, 240, SCENE_CLEAR);
  const at = cleared ? await page.evaluate((scene) => Module.porukaton.firstPassOfScene[scene], SCENE_CLEAR) : -1;
  check(at === env.clearPass, "the shared run reaches the clear screen at the Linux runner's pass",
        `page pass ${at}, runner pass ${env.clearPass}`);
  await page.close();

  // On a phone the controls lie off the picture and off the touch controls, once placed.
  const device = KnownDevices["iPhone SE"];
  const phone = await h.open("#" + env.link, { device });
  await waitFor(phone.page, () => window.Module && Module.porukaton && Module.porukaton.theatre === 1 &&
                document.getElementById("share").classList.contains("floating") &&
                document.getElementById("share").style.left !== "", 60);
  const m = await measure(phone.page);
  const r = await phone.page.evaluate(() => {
    const b = document.getElementById("share").getBoundingClientRect();
    return { x: b.left, y: b.top, width: b.width, height: b.height,
             over: document.getElementById("share").classList.contains("over") };
  });
  const hits = [m.picture, ...m.controls].filter((c) => overlap(r, c));
  check(r.width > 0 && r.y >= 0 && r.y + r.height <= m.view.height && (r.over || hits.length === 0),
        `${device.name}: the share controls lie on the screen, off the picture and the touch controls`,
        `${r.width.toFixed(0)} x ${r.height.toFixed(0)} px at ${r.x.toFixed(0)}, ${r.y.toFixed(0)}` +
        (r.over ? ", translucent over the picture" : ""));
  await screenshot(phone.page, env.shots, "iPhone SE share controls");
  await phone.page.close();
});

test("a file dropped on the page", async () => {
  const { page } = await h.open("");
  await titleRuns(page);
  const drop = (name, text) => page.evaluate((name, text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], name));
    window.dispatchEvent(new DragEvent("drop", { dataTransfer: data, cancelable: true }));
  }, name, text);
  const replayText = fs.readFileSync(env.replay, "utf8");
  for (const [name, text] of [["damaged.replay", replayText.slice(0, replayText.length >> 1) + "\nxx\n"],
                              ["picture.png", "\x89PNG\r\n"]]) {
    const before = await state(page);
    await drop(name, text);
    const said = await waitFor(page, () => document.getElementById("share-note").style.display === "block", 5) ?
      await page.evaluate(() => document.getElementById("share-note").textContent) : "";
    // A refusal can come within the same frame: the game is seen to go on after it.
    await passesOn(page, 10, 10);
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
  check(playing && page.url().endsWith("#" + env.link), "a replay file dropped on the page plays in the theatre",
        `the page's address ends in its link: ${page.url().endsWith("#" + env.link)}`);
  await page.close();
});

test("no request to any other host", () => noForeign(h));
