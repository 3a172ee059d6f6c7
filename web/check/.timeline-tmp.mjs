// scratch: per-request timeline under Slow 4G (not committed)
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer, { KnownDevices, PredefinedNetworkConditions } from "puppeteer-core";
const [site, net, cpu] = process.argv.slice(2);
const files = new Map();
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (fs.statSync(file).isFile()) files.set("/" + name, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
}
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
  const body = files.get(name === "/" ? "/index.html" : name);
  if (!body) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Content-Encoding": "gzip", "Content-Length": body.length, "Cache-Control": "no-store" });
  res.end(body);
});
await new Promise((d) => server.listen(8762, "127.0.0.1", d));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ["--no-sandbox", "--disable-gpu"] });
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.emulate(KnownDevices["Pixel 5"]);
const cdp = await page.createCDPSession();
await cdp.send("Network.enable");
await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
if (net && net !== "none") await page.emulateNetworkConditions(PredefinedNetworkConditions[net]);
await page.emulateCPUThrottling(Number(cpu || 1));
let t0 = -1; const reqs = new Map();
cdp.on("Network.requestWillBeSent", (e) => { if (t0 < 0) t0 = e.timestamp; reqs.set(e.requestId, { url: e.request.url.replace(/.*\//, ""), start: e.timestamp, bytes: 0 }); });
cdp.on("Network.responseReceived", (e) => { const r = reqs.get(e.requestId); if (r) { r.resp = e.timestamp; r.fromSW = e.response.fromServiceWorker; } });
cdp.on("Network.dataReceived", (e) => { const r = reqs.get(e.requestId); if (r) r.bytes += e.encodedDataLength; });
cdp.on("Network.loadingFinished", (e) => { const r = reqs.get(e.requestId); if (r) r.end = e.timestamp; });
await page.evaluateOnNewDocument(() => {
  window.marks = {};
  const look = () => { const s = window.Module && Module.porukaton; if (window.Module && Module.calledRun && !marks.run) marks.run = performance.now();
    if (s && s.passes >= 1 && !marks.p1) marks.p1 = performance.now();
    if (s && s.passes >= 10 && !marks.p10) { marks.p10 = performance.now(); return; } requestAnimationFrame(look); };
  requestAnimationFrame(look);
});
await page.goto("http://127.0.0.1:8762/index.html", { waitUntil: "domcontentloaded" });
await page.waitForFunction(() => window.marks && window.marks.p10, { timeout: 120000 });
await new Promise((d) => setTimeout(d, 15000));
const marks = await page.evaluate(() => window.marks);
const f = (x) => x === undefined ? "   -  " : ((x - t0)).toFixed(2).padStart(6);
for (const r of reqs.values()) console.log(`${r.url.padEnd(24)} start ${f(r.start)} resp ${f(r.resp)} end ${f(r.end)} bytes ${r.bytes}${r.fromSW ? " SW" : ""}`);
console.log("marks (s):", Object.fromEntries(Object.entries(marks).map(([k, v]) => [k, (v / 1000).toFixed(2)])));
await browser.close(); server.close();
