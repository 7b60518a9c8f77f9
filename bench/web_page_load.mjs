// What the web page costs to open, in headless Chromium: the bytes of every
// file it loads, and the time from the start of navigation to the first
// result on screen with the main thread's CPU time until then, and to every
// section filled (median and largest of 10 fresh loads from the file; see
// loadMeasured in the browser tests' tooling for how each is taken).
//
//   node bench/web_page_load.mjs build/web/index.html
import { mkdtempSync, rmSync, statSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { launchChromium, loadMeasured } from "../tests/web/browser.mjs";

const pagePath = path.resolve(process.argv[2] ?? "build/web/index.html");
const profile = mkdtempSync(path.join(os.tmpdir(), "mafc-web-load-"));
const browser = await launchChromium("/usr/bin/chromium", profile);
try {
  const loads = [];
  let files = new Set();
  for (let run = 0; run < 10; ++run) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    const loaded = new Set();
    page.on("request", (r) => loaded.add(r.url()));
    loads.push(await loadMeasured(page, pathToFileURL(pagePath).href));
    files = loaded;
    await page.close();
  }
  let bytes = 0;
  for (const url of files) {
    if (!url.startsWith("file:")) continue;
    const size = statSync(fileURLToPath(url)).size;
    bytes += size;
    console.log(`${String(size).padStart(9)}  ${path.basename(fileURLToPath(url))}`);
  }
  console.log(`${String(bytes).padStart(9)}  bytes in all (${(bytes / 1e6).toFixed(3)} MB)`);
  const sorted = (key) => loads.map((l) => l[key]).sort((a, b) => a - b);
  const line = (key, what) => {
    const v = sorted(key);
    console.log(`${what}: median ${v[5].toFixed(0)} ms, largest ${v[9].toFixed(0)} ms`);
  };
  line("scriptsLoadedMs", "scripts loaded");
  line("engineReadyMs", "engine ready");
  line("firstResultMs", "first result written");
  line("shownMs", "first result on screen");
  line("allResultsMs", "every section filled");
  line("cpuMs", "main thread CPU until then");
  line("poolCpuMs", "pool threads' CPU until then (compiling the WebAssembly)");
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
