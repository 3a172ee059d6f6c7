// The first minute on the page: a shared link says it is a replay (of what kind of year,
// how long) and lists the theatre's controls for the device in hand in place of the
// game's keys; "Play it yourself" reaches play; "Race it" races the run as a ghost, on
// a phone by touch; closing the tab asks during a year and not on the title; Back
// during a year asks before the page is left.
//
//   PORUKATON_CHECK_SITE=SITE PORUKATON_CHECK_LINK=FILE PORUKATON_CHECK_CLEAR_PASS=N \
//     [PORUKATON_CHECK_OUTPUT=DIR] node --test first-minute.test.mjs
import { test } from "node:test";
import {
  KnownDevices, SCENE_PLAY, SCENE_TITLE, centreOf, check, env, noForeign, passesOn, press, sceneIs, screenshot,
  tap, titleRuns, toucher, useSite, waitFor,
} from "./lib/harness.mjs";

const h = useSite(env.site);
const shots = env.shots;

// What the notice says and where it is.
const notice = (page) => page.evaluate(() => {
  const box = document.getElementById("shared");
  const r = box ? box.getBoundingClientRect() : null;
  const keys = Array.from(document.querySelectorAll("#side .game-keys"));
  return {
    shared: document.body.dataset.shared || "",
    text: box ? box.textContent : "",
    device: box ? box.dataset.device : "",
    box: r ? { x: r.left, y: r.top, width: r.width, height: r.height } : null,
    gameKeysShown: keys.some((k) => getComputedStyle(k).display !== "none"),
    inSide: box ? box.parentNode === document.getElementById("side") : false,
  };
});

test("a shared link on a desktop: the replay's notice, the theatre's keys, Play it yourself", async () => {
  const { page } = await h.open("#" + env.link);
  await waitFor(page, () => Module.porukaton.theatre === 1 && Module.porukaton.passes > 10, 60);
  const said = await waitFor(page, () => document.body.dataset.shared === "replay" &&
                             /cleared year/.test(document.getElementById("shared").textContent), 30);
  const n = await notice(page);
  const cleared = `cleared in ${Math.floor(Math.round(env.clearPass / 60) / 60)}:`;
  check(said && n.text.includes("A shared replay") && n.text.includes("A replay of a cleared year") &&
        n.text.includes(cleared), "a shared link says it is a replay of a cleared year, and its time",
        n.text.slice(0, 160));
  check(n.inSide && n.device === "keys" && n.text.includes("Space") && n.text.includes("take over from here") &&
        n.text.includes("race this run") && !n.gameKeysShown,
        "the help beside the picture lists the theatre's keys in place of the game's",
        `device ${n.device}, the game's keys ${n.gameKeysShown ? "still shown" : "hidden"}`);
  await screenshot(page, shots, "shared link desktop");
  const navigated = page.waitForNavigation({ timeout: 30000 }).catch(() => null);
  await page.click("#play-yourself");
  await navigated;
  const fresh = await titleRuns(page);
  const after = await page.evaluate(() => ({ url: location.href, theatre: Module.porukaton.theatre,
                                             shared: document.body.dataset.shared || "" }));
  check(fresh && !after.url.includes("#") && after.theatre === 0 && after.shared === "",
        "Play it yourself opens a fresh game on the page", after.url);
  await page.focus("#canvas");
  await press(page, "z");
  check(await sceneIs(page, SCENE_PLAY, 10) && await passesOn(page, 30, 10), "and it reaches play");
  await screenshot(page, shots, "play it yourself desktop");
  await page.close();
});

test("closing the tab asks during a year and not on the title; Back asks during a year", async () => {
  const { page } = await h.open("", { dialogs: "own" });
  await titleRuns(page);
  await page.focus("#canvas");
  await press(page, "ArrowDown");  // the page has had a key: the browser lets it ask
  let asked = [];
  page.on("dialog", async (dialog) => {
    asked.push(dialog.type());
    await dialog.dismiss();  // stay
  });
  // On the title a reload goes ahead without a question.
  await page.reload({ waitUntil: "load" });
  await titleRuns(page);
  check(!asked.includes("beforeunload"), "on the title the tab closes without a question", asked.join(", "));
  await page.focus("#canvas");
  await press(page, "z");
  await sceneIs(page, SCENE_PLAY, 10);
  await waitFor(page, () => document.body.dataset.guarded === "1", 5);
  asked = [];
  // The same document after the question (the game may stand still in its pause menu,
  // since the question took the focus).
  await page.evaluate(() => { window.porukatonCheckMark = true; });
  await page.evaluate(() => location.reload()).catch(() => {});
  await waitFor(page, () => document.readyState === "complete", 5);
  const stillHere = await page.evaluate(() => window.porukatonCheckMark === true && Module.porukaton.scene === porukatonRules.scenePlay &&
                                        !Module.porukatonOver).catch(() => false);
  check(asked.includes("beforeunload") && stillHere, "during a year closing or reloading the tab asks once",
        `dialogs: ${asked.join(", ") || "none"}`);
  // Back: the page asks in its own box, the game stands still in its pause menu.
  page.removeAllListeners("dialog");
  page.on("dialog", (dialog) => dialog.accept());
  await page.goBack({ timeout: 2000 }).catch(() => null);
  const backAsked = await waitFor(page, () => document.body.dataset.asking === "back" &&
                                  Module.porukaton.menuRows > 0 && Module.porukaton.scene === porukatonRules.scenePlay, 5);
  check(backAsked, "Back during a year asks before the page is left, the game paused");
  await screenshot(page, shots, "back asks");
  await page.click("#ask .no");
  const stayed = await waitFor(page, () => document.body.dataset.asking === "" && history.state &&
                               history.state.porukatonYear === true, 5);
  check(stayed && await page.evaluate(() => Module.porukaton.scene === porukatonRules.scenePlay),
        "Stay keeps the year, its history entry there again for the next Back");
  await page.close();
});

test("Race it on a phone: the ghost raced by touch", async () => {
  const device = KnownDevices["Pixel 5"];
  const { page } = await h.open("#" + env.link, { device });
  await waitFor(page, () => Module.porukaton.theatre === 1 && Module.porukaton.passes > 10, 60);
  await waitFor(page, () => document.body.dataset.shared === "replay" &&
                /cleared year/.test(document.getElementById("shared").textContent), 30);
  await screenshot(page, shots, "shared link phone");
  const n = await notice(page);
  const m = await page.evaluate(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top, width: r.width, height: r.height }; };
    return { picture: rect(document.getElementById("canvas")),
             controls: Array.from(document.querySelectorAll("#touch .control")).map(rect),
             view: { width: innerWidth, height: innerHeight } };
  });
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  const covering = [m.picture, ...m.controls].filter((r) => overlaps(r, n.box));
  check(n.device === "touch" && n.text.includes("stick") && n.text.includes("take over from here") &&
        !n.text.includes("Space"), `${device.name}: the notice lists the touch controls for the theatre`,
        `device ${n.device}`);
  check(n.box.width > 0 && n.box.y >= 0 && n.box.y + n.box.height <= m.view.height && covering.length === 0,
        `${device.name}: the notice lies on the screen, off the picture and the touch controls`,
        `${n.box.width.toFixed(0)} x ${n.box.height.toFixed(0)} at ${n.box.x.toFixed(0)}, ${n.box.y.toFixed(0)}`);
  // Its close button takes room of its own: no line of the notice's text runs under it.
  const under = await page.evaluate(() => {
    const box = document.getElementById("shared");
    const close = box.querySelector(".close").getBoundingClientRect();
    const hit = [];
    const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentNode.closest(".close") || !node.textContent.trim()) {
        continue;
      }
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const r of range.getClientRects()) {
        if (r.left < close.right && close.left < r.right && r.top < close.bottom && close.top < r.bottom) {
          hit.push(node.textContent.trim().slice(0, 30));
        }
      }
    }
    return { hit, close: { width: close.width, height: close.height } };
  });
  check(under.hit.length === 0 && under.close.width >= 44 && under.close.height >= 44,
        `${device.name}: no line of the notice runs under its close button (a finger's size)`,
        under.hit.length ? `under it: ${under.hit.join(" | ")}` :
          `${under.close.width.toFixed(0)} x ${under.close.height.toFixed(0)} px`);
  const navigated = page.waitForNavigation({ timeout: 30000 }).catch(() => null);
  const client = await page.createCDPSession();
  const touch = toucher(client);
  await tap(page, touch, { ...(await centreOf(page, "race-it")), id: 1 });
  await navigated;
  await client.detach();
  const racing = await titleRuns(page) &&
    await page.evaluate(() => location.search === "?race" && document.body.dataset.shared === "race" &&
                        Module.porukaton.theatre === 0);
  check(racing, "Race it opens the game with the run as its ghost", await page.evaluate(() => location.href.slice(0, 60)));
  const raceClient = await page.createCDPSession();
  const raceTouch = toucher(raceClient);
  await tap(page, raceTouch, { ...(await centreOf(page, "shot")), id: 2 });
  const playing = await sceneIs(page, SCENE_PLAY, 10) && await passesOn(page, 600, 30);
  check(playing, "a tap on the shot button starts the race, and the year runs");
  // The ghost is drawn see-through over the field: its student stands where the run's does,
  // which the live student (left alone) does not.
  await screenshot(page, shots, "race by touch phone");
  const stick = await centreOf(page, "stick");
  await raceTouch("touchStart", [{ x: stick.x - stick.r * 0.8, y: stick.y, id: 3 }]);
  const moved = await waitFor(page, () => (Module.porukaton.keysDown & 4) !== 0, 5);
  await raceTouch("touchEnd", []);
  check(moved, "the student of the race is steered by the stick");
  await screenshot(page, shots, "race by touch phone steered");
  await raceClient.detach();
  await page.close();
});

test("the title's X by touch asks first", async () => {
  const device = KnownDevices["iPhone SE"];
  const { page } = await h.open("", { device });
  await titleRuns(page);
  const client = await page.createCDPSession();
  const touch = toucher(client);
  await tap(page, touch, { ...(await centreOf(page, "cancel")), id: 1 });
  const asked = await waitFor(page, () => document.body.dataset.asking === "quit", 5) &&
    await page.evaluate((scene) => Module.porukaton.scene === scene && !Module.porukatonOver, SCENE_TITLE);
  check(asked, `${device.name}: the X button on the title asks before the game ends`);
  await screenshot(page, shots, "quit asks phone");
  const box = await page.evaluate(() => {
    const r = document.querySelector("#ask .no").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, height: r.height };
  });
  await tap(page, touch, { x: box.x, y: box.y, id: 3 });
  const stayed = await waitFor(page, () => document.body.dataset.asking === "", 5) && await passesOn(page, 10, 10);
  check(stayed && box.height >= 44, "its answer buttons are at least 44 px, and Stay goes on with the title",
        `${box.height.toFixed(0)} px`);
  await client.detach();
  await page.close();
});

// A gamepad the page's script holds (navigator.getGamepads), announced as plugged in.
function fakePad() {
  const pad = { id: "check pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 1,
                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  Object.defineProperty(navigator, "getGamepads", { value: () => [pad, null, null, null], configurable: true });
  window.porukatonCheckPad = (button, down) => {
    pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp += 1;
  };
  window.porukatonCheckPlugPad = () => {
    const e = new Event("gamepadconnected");
    Object.defineProperty(e, "gamepad", { value: pad });
    window.dispatchEvent(e);
  };
}

test("a gamepad's B on the title asks first, and the pad answers", async () => {
  const { page } = await h.open("", { prepare: fakePad });
  await titleRuns(page);
  await page.evaluate(() => window.porukatonCheckPlugPad());
  await passesOn(page, 20, 10);
  const pad = async (button, down) => {
    await page.evaluate((b, d) => window.porukatonCheckPad(b, d), button, down);
    await passesOn(page, 6, 5);
  };
  await pad(1, true);
  const asked = await waitFor(page, () => document.body.dataset.asking === "quit", 5) &&
    await page.evaluate((scene) => Module.porukaton.scene === scene && !Module.porukatonOver, SCENE_TITLE);
  check(asked, "a gamepad's B on the title asks before the game ends", `asked for ${
    await page.evaluate(() => Module.porukaton.padAsksQuit)} press(es)`);
  await screenshot(page, shots, "pad quit asks");
  await pad(1, false);
  // A answers "stay", and is not the game's: the title stays, no game starts.
  await pad(0, true);
  const stayed = await waitFor(page, () => document.body.dataset.asking === "", 5);
  await passesOn(page, 30, 5);
  const still = await page.evaluate((scene) => Module.porukaton.scene === scene && !Module.porukatonOver, SCENE_TITLE);
  await pad(0, false);
  check(stayed && still, "the pad's A answers stay, and starts no game while it answers");
  // B again asks again, and B answers "end".
  await pad(1, true);
  const again = await waitFor(page, () => document.body.dataset.asking === "quit", 5);
  await pad(1, false);
  await pad(1, true);
  const over = await waitFor(page, () => Module.porukatonOver === true, 10);
  check(again && over, "B again asks again, and B then ends the game");
  await page.close();
});

test("no request to any other host", () => noForeign(h));
