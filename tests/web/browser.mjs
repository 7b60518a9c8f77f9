// Debian's Chromium, headless, with a fresh profile and nothing running in
// the background that could reach the network on its own (component updates,
// sync, QUIC probes), so that any request seen comes from the page.
import puppeteer from "puppeteer-core";

export async function launchChromium(executablePath, profileFolder) {
  return puppeteer.launch({
    executablePath,
    ignoreDefaultArgs: true,
    pipe: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      `--user-data-dir=${profileFolder}`,
      "about:blank",
    ],
  });
}

// Opens `url` in `page` and measures its start from the page's own marks, on
// the timeline that begins at navigation start: scripts loaded, engine
// ready, first result written, and the first frame drawn after it (the
// result on screen); then every section filled, once the full module that
// the page loads after its first results has computed the counts and the
// power.  The machine is shared, so the wall-clock times include
// waiting for a core; `cpuMs` is what the renderer's main thread itself spent
// until the result was on screen: the thread time of each of its tasks from
// a trace (toplevel category), summed from navigation start to that frame.
// Compiling the WebAssembly runs mostly on the renderer's pool threads, at
// the same time: their thread time in that span is `poolCpuMs`.
export async function loadMeasured(page, url) {
  await page.tracing.start({ categories: ["toplevel", "blink.user_timing"] });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() =>
    ["mafc-first-result-shown", "mafc-all-results"].every((m) => performance.getEntriesByName(m).length > 0));
  const marks = await page.evaluate(() =>
    Object.fromEntries(performance.getEntriesByType("mark").map((m) => [m.name, m.startTime])));
  const events = JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents;
  const start = events.find((e) => e.name === "navigationStart" && e.args?.data?.isLoadingMainFrame !== false &&
    /index\.html$/.test(e.args?.data?.documentLoaderURL ?? ""));
  let cpuMs = NaN;
  let poolCpuMs = NaN;
  if (start) {
    const end = start.ts + marks["mafc-first-result-shown"] * 1000;
    const threadTime = (keep) => events
      .filter((e) => e.ph === "X" && e.pid === start.pid && e.ts >= start.ts && e.ts < end && keep(e))
      .reduce((sum, e) => sum + (e.tdur ?? 0) / 1000, 0);
    cpuMs = threadTime((e) => e.name === "ThreadControllerImpl::RunTask" && e.tid === start.tid);
    poolCpuMs = threadTime((e) => e.name === "ThreadPool_RunTask");
  }
  return {
    scriptsLoadedMs: marks["mafc-scripts-loaded"],
    engineReadyMs: marks["mafc-engine-ready"],
    firstResultMs: marks["mafc-first-result"],
    shownMs: marks["mafc-first-result-shown"],
    allResultsMs: marks["mafc-all-results"],
    cpuMs,
    poolCpuMs,
  };
}
