// The web page in headless Chromium: values typed into each section give the
// command line's numbers at the digits shown, bad input shows the library's
// sentence beside its field and empties the results, the figure's SVG holds
// the curve and the estimate and downloads as well-formed XML, the Japanese
// option switches the labels, and the page makes no network request, opened
// from a file and served over HTTP.
//
//   node page_test.mjs --page build/web/index.html --cli build/cli/mafc --chromium /usr/bin/chromium
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { launchChromium, loadMeasured } from "./browser.mjs";

const option = (name) => {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[i + 1];
};
const pagePath = path.resolve(option("--page"));
const cliPath = path.resolve(option("--cli"));
const chromiumPath = option("--chromium");

// ---- The command line's answers ------------------------------------------

function cli(...args) {
  return execFileSync(cliPath, args, { encoding: "utf8" }).trim();
}

function cliError(...args) {
  const run = spawnSync(cliPath, args, { encoding: "utf8" });
  assert.notEqual(run.status, 0, `mafc ${args.join(" ")} should fail`);
  return run.stderr.trim().replace(/^mafc: /, "");
}

// A CSV row of `mafc estimate` or `mafc power` as {column: text}, at the
// page's default of 5 digits unless --digits is given (CSV's own default is
// the shortest text that reads back).
function cliRow(...args) {
  const digits = args.includes("--digits") ? [] : ["--digits", "5"];
  const [header, row] = cli(...args, ...digits, "--format", "csv").split("\n");
  const names = header.split(",");
  const cells = row.split(",");
  return Object.fromEntries(names.map((n, i) => [n, cells[i]]));
}

// A number as either side writes it: the page's text with ∞ and the Unicode
// minus, or the command line's INF, inf, e and E notation.
function number(text) {
  const t = text.trim().replace("−", "-");
  if (/^-?(∞|inf)$/i.test(t)) return t.startsWith("-") ? -Infinity : Infinity;
  const value = Number(t);
  assert.ok(t !== "" && !Number.isNaN(value), `'${text}' is not a number`);
  return value;
}

// Both sides round the same double to the same number of significant
// digits, so the numbers they show are the same number.
function sameNumber(shown, expected, what) {
  assert.equal(number(shown), number(expected), `${what}: page ${shown}, command line ${expected}`);
}

// ---- Driving the page ----------------------------------------------------

async function text(page, id) {
  return page.$eval(`#${id}`, (e) => e.textContent);
}

// Types as a user does: select what is there, then key in the new value,
// each keystroke going through the page.
async function type(page, id, value) {
  await page.focus(`#${id}`);
  await page.$eval(`#${id}`, (e) => e.select());
  await page.keyboard.press("Backspace");
  await page.keyboard.type(value);
}

async function choose(page, id, value) {
  await page.select(`#${id}`, value);
}

async function searchDone(page) {
  await page.waitForFunction(() => document.getElementById("trials-results").getAttribute("aria-busy") !== "true");
}

// ---- The checks ----------------------------------------------------------

async function conversions(page) {
  for (const [k, d, digits] of [
    ["2", "1", "5"],
    ["4", "1.3", "9"],
    ["10", "-0.5", "12"],
    ["3", "8", "6"],
    ["1000", "2.5", "17"],
    ["4", "0.3", "1"],
  ]) {
    await type(page, "digits", digits);
    await type(page, "pc-k", k);
    await type(page, "pc-dprime", d);
    // The page writes numbers with the command line's writer: the same text.
    assert.equal(await text(page, "pc-result"), cli("pc", "-k", k, "--digits", digits, "--", d), `Pc(${k}, ${d})`);
    assert.equal(await text(page, "pc-error-rate"), cli("pc", "-k", k, "--error-rate", "--digits", digits, "--", d), `1 - Pc(${k}, ${d})`);
  }
  for (const [k, p, digits] of [
    ["4", "0.9", "5"],
    ["2", "0.6", "17"],
    ["3", "0.2", "8"],
    ["100", "0.999", "10"],
  ]) {
    await type(page, "digits", digits);
    await type(page, "dp-k", k);
    await type(page, "dp-value", p);
    assert.equal(await text(page, "dp-result"), cli("dprime", "-k", k, "--digits", digits, "--", p), `d'(${k}, ${p})`);
  }
  // Pc too near 1 for a double: given as its error rate.
  await type(page, "digits", "6");
  await page.click("#dp-from-error-rate");
  await type(page, "dp-k", "2");
  await type(page, "dp-value", "1e-20");
  assert.equal(await text(page, "dp-result"), cli("dprime", "-k", "2", "--from-error-rate", "--digits", "6", "1e-20"), "d' from 1 - Pc = 1e-20");
  assert.match(await text(page, "dp-value-label"), /1 − Pc/);
  await page.click("#dp-from-error-rate");
}

// The page's task list by name.
async function chooseTask(page, name) {
  await choose(page, "task", name);
}

// The first name of each select the checks of bad input change and set back.
const FIRST_CHOICE = { "est-null-scale": "dprime", "pow-test": "difference" };

// The test settings of a section as the page takes them and as the command
// line's options: the same names; the null on d' ("dprime") or Pd ("pd").
function testFlags(t) {
  return ["--test", t.test, t.scale === "pd" ? "--pd0" : "--dprime0", t.null];
}

async function setTest(page, prefix, t) {
  await choose(page, `${prefix}-test`, t.test);
  await choose(page, `${prefix}-null-scale`, t.scale);
  await type(page, `${prefix}-null`, t.null);
}

async function estimates(page) {
  const cases = [
    { task: "mafc", k: "3", c: "41", n: "60", digits: "5", ci: "exact", correction: "none", flags: [] },
    { task: "mafc", k: "4", c: "73", n: "100", digits: "8", ci: "lr", correction: "none", flags: ["--ci", "lr"] },
    { task: "mafc", k: "2", c: "60", n: "60", digits: "6", ci: "exact", correction: "none", flags: [] },
    { task: "mafc", k: "2", c: "60", n: "60", digits: "6", ci: "exact", correction: "loglinear", flags: ["--correction", "loglinear"] },
    { task: "mafc", k: "3", c: "15", n: "60", digits: "5", ci: "exact", correction: "half", flags: ["--correction", "half"] },
    { task: "mafc", k: "4", c: "9000", n: "10000", digits: "5", ci: "exact", correction: "none", flags: [] },
    { task: "triangle", c: "36", n: "80", digits: "6", ci: "exact", correction: "none", test: "similarity", scale: "pd", null: "0.3", statistic: "exact" },
    { task: "triangle", c: "20", n: "80", digits: "5", ci: "lr", correction: "none", flags: ["--ci", "lr"] },
    { task: "duo-trio", c: "62", n: "100", digits: "7", ci: "exact", correction: "none", test: "difference", scale: "dprime", null: "0.5", statistic: "likelihood" },
    { task: "tetrad", c: "30", n: "50", digits: "5", ci: "exact", correction: "none", test: "similarity", scale: "dprime", null: "1.5", statistic: "score" },
    { task: "abx", c: "70", n: "100", digits: "5", ci: "exact", correction: "none", test: "difference", scale: "pd", null: "0.2", statistic: "wald" },
    { task: "same-different-io", c: "45", n: "60", digits: "5", ci: "exact", correction: "none", test: "difference", scale: "dprime", null: "0", statistic: "exact" },
    { task: "match-to-sample", k: "3", c: "30", n: "50", digits: "6", ci: "exact", correction: "none", test: "similarity", scale: "pd", null: "0.5", statistic: "exact" },
    { task: "dual-pair", c: "40", n: "60", digits: "6", ci: "lr", correction: "none", test: "difference", scale: "dprime", null: "0", statistic: "exact", flags: ["--ci", "lr"] },
    { task: "double-mafc", k: "3", c: "5", n: "60", digits: "5", ci: "exact", correction: "none", test: "difference", scale: "dprime", null: "0", statistic: "exact" },
    { task: "double-triangle", c: "20", n: "80", digits: "6", ci: "exact", correction: "none", test: "similarity", scale: "pd", null: "0.4", statistic: "exact" },
  ];
  for (const t of cases) {
    await chooseTask(page, t.task);
    await type(page, "digits", t.digits);
    await choose(page, "est-interval", t.ci);
    await choose(page, "est-correction", t.correction);
    const test = { test: t.test ?? "difference", scale: t.scale ?? "dprime", null: t.null ?? "0" };
    await setTest(page, "est", test);
    await choose(page, "est-statistic", t.statistic ?? "exact");
    if (t.k) await type(page, "est-k", t.k);
    await type(page, "est-correct", t.c);
    await type(page, "est-trials", t.n);
    const row = cliRow(
      "estimate", "--task", t.task, ...(t.k ? ["-k", t.k] : []), "--digits", t.digits, ...(t.flags ?? []),
      ...testFlags(test), "--statistic", t.statistic ?? "exact", `${t.c}/${t.n}`);
    const what = `estimate ${t.task} ${t.c}/${t.n}, K = ${t.k} ${(t.flags ?? []).join(" ")} ${testFlags(test).join(" ")}`;
    sameNumber(await text(page, "est-pc"), row.pc, `${what}: pc`);
    sameNumber(await text(page, "est-dprime"), row.dprime, `${what}: d'`);
    if (row.se === "") assert.equal(await text(page, "est-se"), "—", `${what}: se undefined`);
    else sameNumber(await text(page, "est-se"), row.se, `${what}: se`);
    const [lower, upper] = (await text(page, "est-ci")).replace(/[[\]]/g, "").split(", ");
    sameNumber(lower, row.ci_lower, `${what}: lower`);
    sameNumber(upper, row.ci_upper, `${what}: upper`);
    sameNumber(await text(page, "est-p"), row.p_chance, `${what}: p against guessing`);
    sameNumber(await text(page, "est-pd"), row.pd, `${what}: Pd`);
    const [pdLower, pdUpper] = (await text(page, "est-pd-ci")).replace(/[[\]]/g, "").split(", ");
    sameNumber(pdLower, row.pd_lower, `${what}: Pd lower`);
    sameNumber(pdUpper, row.pd_upper, `${what}: Pd upper`);
    sameNumber(await text(page, "est-p-value"), row.p_value, `${what}: p of the test`);
  }
  // At 17 digits the tails show 12 (the page's long double functions are
  // exact only to about 6e-14), which agree with the command line's.
  await chooseTask(page, "triangle");
  await type(page, "digits", "17");
  await setTest(page, "est", { test: "similarity", scale: "pd", null: "0.3" });
  await type(page, "est-correct", "36");
  await type(page, "est-trials", "80");
  const twelve = cliRow("estimate", "--task", "triangle", "--digits", "12", "--test", "similarity", "--pd0", "0.3", "36/80");
  assert.equal(await text(page, "est-p-value"), twelve.p_value, "17 digits asked: the p-value at 12");
  await setTest(page, "est", { test: "difference", scale: "dprime", null: "0" });
  // Small p-values in E notation, as the command line writes numbers.
  await chooseTask(page, "mafc");
  await type(page, "digits", "5");
  await type(page, "est-k", "2");
  await type(page, "est-correct", "60");
  await type(page, "est-trials", "60");
  assert.match(await text(page, "est-p"), /^8\.6736E-19$/);
  await type(page, "est-k", "3");
  await type(page, "est-correct", "41");
  await type(page, "est-trials", "60");
  await setTest(page, "est", { test: "difference", scale: "dprime", null: "0" });
  await choose(page, "est-statistic", "exact");
  await choose(page, "est-interval", "exact");
  await choose(page, "est-correction", "none");
  await type(page, "digits", "5");
}

// A list of assessors (lines and commas mixed, a blank line skipped) gives
// the replicated fit of `mafc replicated`, in either model by its name.
async function replicated(page) {
  const list = ["4/4, 1/4, 2/4", "3/4, 0/4", "", "1/4,3/4, 2/4", "4/4, 1/4 ,2/4, 3/4"];
  for (const t of [
    { task: "triangle", k: null, model: "chance-corrected", digits: "5" },
    { task: "mafc", k: "4", model: "beta-binomial", digits: "8" },
  ]) {
    const what = `replicated ${t.task} ${t.model}`;
    await chooseTask(page, t.task);
    await type(page, "digits", t.digits);
    if (t.k) await type(page, "est-k", t.k);
    await choose(page, "est-model", t.model);
    await type(page, "est-assessors", list.join("\n"));
    const row = cliRow("replicated", "--task", t.task, ...(t.k ? ["-k", t.k] : []), "--model", t.model,
      "--digits", t.digits, ...list.join(",").split(",").filter((e) => e.trim() !== ""));
    assert.equal(row.assessors, "12", what);
    for (const [id, column] of [["rep-mu", "mu"], ["rep-gamma", "gamma"], ["rep-pc", "pc"], ["rep-pd", "pd"], ["rep-dprime", "dprime"], ["rep-p-overdispersion", "p_overdispersion"]]) {
      sameNumber(await text(page, id), row[column], `${what}: ${column}`);
    }
    for (const [id, column] of [["rep-mu-ci", "mu"], ["rep-pc-ci", "pc"], ["rep-pd-ci", "pd"], ["rep-dprime-ci", "dprime"]]) {
      const [lower, upper] = (await text(page, id)).replace(/[[\]]/g, "").split(", ");
      sameNumber(lower, row[`${column}_lower`], `${what}: ${column} lower`);
      sameNumber(upper, row[`${column}_upper`], `${what}: ${column} upper`);
    }
    // The panel's figure: each assessor's point and bar where the command
    // line's own proportion and exact interval put them, the fitted mean's
    // line and band where the fit puts them.
    const counts = list.join(",").split(",").filter((e) => e.trim() !== "");
    const each = cli("replicated", "--task", t.task, ...(t.k ? ["-k", t.k] : []), "--assessors",
      "--digits", "17", "--format", "csv", ...counts).trim().split("\n").slice(1).map((l) => l.split(","));
    const drawn = await page.$eval("#rep-figure-box svg", (svg) => ({
      points: [...svg.querySelectorAll(".assessors .point")].map((c) => [Number(c.getAttribute("cx")), Number(c.getAttribute("cy"))]),
      bars: [...svg.querySelectorAll(".assessors .interval")].map((l) => [Number(l.getAttribute("y1")), Number(l.getAttribute("y2"))]),
      mean: Number(svg.querySelector(".mean").getAttribute("y1")),
      band: [Number(svg.querySelector(".band").getAttribute("y")), Number(svg.querySelector(".band").getAttribute("height"))],
      ticks: [...svg.querySelectorAll(".assessor-tick")].map((e) => e.textContent),
    }));
    assert.equal(drawn.points.length, 12, `${what}: a point per assessor`);
    assert.equal(drawn.bars.length, 12, `${what}: a bar per assessor`);
    // Pc to the figure's y, from two points of different Pc.
    const pcs = each.map((r) => Number(r[3]));
    const [i, j] = [pcs.indexOf(Math.max(...pcs)), pcs.indexOf(Math.min(...pcs))];
    const slope = (drawn.points[j][1] - drawn.points[i][1]) / (pcs[j] - pcs[i]);
    const y = (p) => drawn.points[i][1] + slope * (p - pcs[i]);
    assert.ok(slope < 0, `${what}: Pc rises up the figure`);
    each.forEach((r, a) => {
      assert.ok(Math.abs(drawn.points[a][1] - y(Number(r[3]))) < 0.01, `${what}: assessor ${a + 1}'s point`);
      assert.ok(Math.abs(drawn.bars[a][0] - y(Number(r[4]))) < 0.01, `${what}: assessor ${a + 1}'s lower bound`);
      assert.ok(Math.abs(drawn.bars[a][1] - y(Number(r[5]))) < 0.01, `${what}: assessor ${a + 1}'s upper bound`);
      if (a > 0) assert.ok(drawn.points[a][0] > drawn.points[a - 1][0], `${what}: assessors in the list's order`);
    });
    assert.ok(Math.abs(drawn.mean - y(Number(row.pc))) < 0.05, `${what}: the mean's line`);
    assert.ok(Math.abs(drawn.band[0] - y(Number(row.pc_upper))) < 0.05, `${what}: the band's top`);
    assert.ok(Math.abs(drawn.band[0] + drawn.band[1] - y(Number(row.pc_lower))) < 0.05, `${what}: the band's foot`);
    assert.deepEqual(drawn.ticks, ["1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"], `${what}: the assessors' numbers`);
  }
  await type(page, "est-assessors", "");
  assert.equal(await page.$eval("#rep-figure-box", (e) => e.children.length), 0, "no assessors, no figure");
  assert.equal(await text(page, "rep-mu"), "—", "no assessors, no fit");
  assert.equal(await text(page, "est-assessors-error"), "", "no assessors, no sentence");
  await choose(page, "est-model", "chance-corrected");
  await chooseTask(page, "mafc");
  await type(page, "est-k", "3");
  await type(page, "digits", "5");
}

async function power(page) {
  const cases = [
    { task: "mafc", k: "3", d: "1", n: "30", alpha: "0.05", target: "0.8" },
    { task: "mafc", k: "2", d: "0.5", n: "100", alpha: "0.01", target: "0.9" },
    { task: "mafc", k: "8", d: "1.5", n: "12", alpha: "0.05", target: "0.95" },
    { task: "triangle", d: "0", n: "200", alpha: "0.05", target: "0.8", test: "similarity", scale: "pd", null: "0.3" },
    { task: "triangle", d: "1.5", n: "50", alpha: "0.05", target: "0.9", test: "difference", scale: "dprime", null: "0.5" },
    { task: "duo-trio", d: "1", n: "80", alpha: "0.05", target: "0.8", test: "difference", scale: "pd", null: "0" },
    { task: "tetrad", d: "0.5", n: "150", alpha: "0.1", target: "0.8", test: "similarity", scale: "dprime", null: "1.2" },
    { task: "abx-io", d: "1.2", n: "60", alpha: "0.05", target: "0.8", test: "difference", scale: "dprime", null: "0" },
    { task: "same-different-io", d: "1.5", n: "100", alpha: "0.05", target: "0.8", test: "difference", scale: "dprime", null: "0" },
    { task: "double-duo-trio", d: "1.5", n: "60", alpha: "0.05", target: "0.8", test: "difference", scale: "dprime", null: "0" },
    { task: "double-mafc", k: "2", d: "1", n: "50", alpha: "0.05", target: "0.9", test: "difference", scale: "pd", null: "0" },
    { task: "match-to-sample", k: "4", d: "1", n: "40", alpha: "0.05", target: "0.8", test: "similarity", scale: "pd", null: "0.6" },
  ];
  for (const t of cases) {
    const test = { test: t.test ?? "difference", scale: t.scale ?? "dprime", null: t.null ?? "0" };
    await chooseTask(page, t.task);
    await setTest(page, "pow", test);
    if (t.k) await type(page, "pow-k", t.k);
    await type(page, "pow-dprime", t.d);
    await type(page, "pow-alpha", t.alpha);
    await type(page, "pow-trials", t.n);
    await type(page, "pow-target", t.target);
    await searchDone(page);
    const what = `${t.task} K = ${t.k}, d' = ${t.d}, alpha = ${t.alpha} ${testFlags(test).join(" ")}`;
    const common = ["power", "--task", t.task, ...(t.k ? ["-k", t.k] : []), "--dprime", t.d, "--alpha", t.alpha, ...testFlags(test)];
    const p = cliRow(...common, "--trials", t.n);
    sameNumber(await text(page, "pow-pc"), p.pc, `${what}: Pc`);
    assert.equal(await text(page, "pow-critical"), p.critical_count, `${what}: critical count`);
    sameNumber(await text(page, "pow-power"), p.power, `${what}: power at ${t.n} trials`);
    const s = cliRow(...common, "--power", t.target);
    assert.equal(await text(page, "pow-needed"), s.trials, `${what}: trials for ${t.target}`);
    assert.equal(await text(page, "pow-stable"), s.stable_trials, `${what}: stable trials`);
    sameNumber(await text(page, "pow-needed-power"), s.power, `${what}: power there`);
  }
  // The last case, a similarity test, labels its critical count "up to".
  assert.match(await text(page, "pow-critical-label"), /up to/);
  await chooseTask(page, "mafc");
  await setTest(page, "pow", { test: "difference", scale: "dprime", null: "0" });
  await type(page, "pow-k", "3");
  await type(page, "pow-dprime", "1");
  await type(page, "pow-trials", "30");
  await type(page, "pow-target", "0.8");
  await searchDone(page);
  assert.match(await text(page, "pow-critical-label"), /from/);
}

// Each bad value gets the library's sentence (the command line's, without
// its "mafc: ") beside its field (`at`, when the sentence is about another
// field than the one typed into), every result of the section is emptied,
// and a good value brings them back.  In Japanese the same inputs give the
// sentences in Japanese: `ja` where the wording is checked, and for every
// case a sentence in Japanese script that the page's table produced (its
// list of sentences it could not say stays empty).  `task` and `set`
// (selections) hold for one case.
const JAPANESE = /[\u3040-\u30ff\u4e00-\u9fff]/;

async function badInput(page, language) {
  const cases = [
    { field: "pc-dprime", value: "abc", good: "1", result: "pc-result", sentence: "The d' value 'abc' is not a number.", ja: "d' の値「abc」は数ではありません。" },
    { field: "pc-dprime", value: "0,5", good: "1", result: "pc-error-rate", sentence: "The d' value '0,5' is not a number; use '.' as the decimal separator." },
    { field: "pc-k", value: "1", good: "2", result: "pc-slope", sentence: cliError("pc", "-k", "1", "1").replace(/^.*?(K = 1)/, "$1") },
    // K is read by the one reader of K the command line uses: the same sentences.
    { field: "pc-k", value: "4294967296", good: "2", result: "pc-result", sentence: cliError("pc", "-k", "4294967296", "1"), ja: "K の値「4294967296」は大きすぎます。K は 2147483647 以下でなければなりません。" },
    { field: "pc-k", value: "2.5", good: "2", result: "pc-result", sentence: cliError("pc", "-k", "2.5", "1") },
    { task: "match-to-sample", field: "pc-k", value: "501", good: "2", result: "pc-result", sentence: "K must be an integer from 2 to 500 for the task match-to-sample; got 501." },
    { field: "dp-value", value: "1.5", good: "0.9", result: "dp-result", sentence: cliError("dprime", "-k", "2", "1.5") },
    { field: "dp-value", value: "0", good: "0.9", result: "dp-result", sentence: cliError("dprime", "-k", "2", "0") },
    { field: "dp-value", value: "1e-400", good: "0.9", result: "dp-result", sentence: "The Pc value '1e-400' is closer to 0 than the smallest positive double (about 4.9e-324).", ja: "Pc の値「1e-400」は正の最小の倍精度数 (約 4.9e-324) よりも 0 に近い値です。" },
    { task: "triangle", field: "dp-value", value: "0.3", good: "0.9", result: "dp-result", sentence: cliError("dprime", "--task", "triangle", "0.3"), ja: "Pc 0.3 は課題 triangle の当て推量の正答率 1/3 以下なので、正の d' がありません。" },
    { field: "pow-dprime", value: "abc", good: "1", result: "pow-pc", sentence: cliError("power", "-k", "3", "--dprime", "abc", "--trials", "3").replace(/^--dprime: /, "") },
    { field: "est-correct", value: "70", good: "41", result: "est-ci", sentence: cliError("estimate", "-k", "3", "70/60"), ja: "60 試行中 70 正答：正答数は試行数を超えられません。" },
    { field: "est-correct", value: "-3", good: "41", result: "est-pd", sentence: "The number of correct answers '-3' is negative; a count is a whole number of at least 0." },
    { field: "est-trials", value: "6.5", good: "60", result: "est-dprime", sentence: "The number of trials '6.5' is not a whole number." },
    { field: "est-trials", value: "", good: "60", result: "est-dprime", sentence: "The number of trials is missing." },
    { field: "est-trials", value: "99999999999999999999", good: "60", result: "est-dprime", sentence: "The number of trials '99999999999999999999' is above 2^53 = 9007199254740992, the largest count handled." },
    { field: "est-trials", value: "0", good: "60", result: "est-p", sentence: "The number of trials is 0; it must be at least 1." },
    { field: "est-trials", value: "20000000", good: "60", result: "est-p", sentence: "The number of trials 20000000 is above 10^7 = 10000000, the largest number of trials handled." },
    { field: "est-level", value: "1", good: "0.95", result: "est-pd", sentence: "The confidence level 1 is not strictly between 0 and 1.", ja: "信頼水準 1 は 0 より大きく 1 より小さくなければなりません。" },
    { field: "est-null", value: "-1", good: "0", result: "est-p-value", sentence: cliError("estimate", "-k", "3", "--dprime0", "-1", "41/60") },
    { field: "est-null", value: "100", good: "0", result: "est-p-value", sentence: cliError("estimate", "-k", "3", "--dprime0", "100", "41/60") },
    { field: "est-null", value: "1", good: "0", result: "est-p-value", set: { "est-null-scale": "pd" }, sentence: cliError("estimate", "-k", "3", "--pd0", "1", "41/60") },
    { field: "pow-target", value: "1.2", good: "0.8", result: "pow-needed", sentence: cliError("power", "-k", "3", "--dprime", "1", "--power", "1.2") },
    { field: "pow-trials", value: "0", good: "30", result: "pow-power", sentence: "The number of trials is 0; it must be at least 1." },
    { field: "pow-alpha", value: "", good: "0.05", result: "pow-critical", sentence: "The significance level alpha is empty.", ja: "有意水準 αが空です。" },
    { field: "pow-null", value: "2", at: "pow-dprime", good: "0", result: "pow-needed", sentence: cliError("power", "-k", "3", "--dprime", "1", "--dprime0", "2", "--power", "0.8") },
    { field: "pow-null", value: "0.5", at: "pow-dprime", good: "0", result: "pow-needed", set: { "pow-test": "similarity" }, sentence: cliError("power", "-k", "3", "--dprime", "1", "--test", "similarity", "--dprime0", "0.5", "--power", "0.8") },
    { field: "est-assessors", value: "4/4, 2", good: "4/4\n1/4", result: "rep-mu", sentence: cliError("replicated", "-k", "3", "4/4", "2").split("\n")[0].replace(/^assessor 2: /, ""), ja: "正答数/試行数「2」は 73/100 のような 正答数/試行数 の形ではありません。" },
    { field: "pow-dprime", value: "0.001", good: "1", result: "pow-needed", sentence: cliError("power", "-k", "3", "--dprime", "0.001", "--power", "0.8") },
    { task: "triangle", field: "pow-dprime", value: "0.001", good: "1", result: "pow-needed", sentence: cliError("power", "--task", "triangle", "--dprime", "0.001", "--power", "0.8") },
    { task: "match-to-sample", field: "pow-dprime", value: "0.001", good: "1", result: "pow-needed", sentence: cliError("power", "--task", "match-to-sample", "-k", "3", "--dprime", "0.001", "--power", "0.8") },
  ];
  for (const c of cases) {
    const at = c.at ?? c.field;
    const what = `${c.task ?? "mafc"}: ${c.field} = '${c.value}' in ${language}`;
    if (c.task) await chooseTask(page, c.task);
    for (const [id, value] of Object.entries(c.set ?? {})) await choose(page, id, value);
    await type(page, c.field, c.value);
    await searchDone(page);
    const shown = await text(page, `${at}-error`);
    if (language === "en" && c.sentence) assert.equal(shown, c.sentence, what);
    if (language === "ja") {
      assert.match(shown, JAPANESE, what);
      if (c.ja) assert.equal(shown, c.ja, what);
    }
    assert.notEqual(shown, "", what);
    assert.equal(await page.$eval(`#${at}`, (e) => e.getAttribute("aria-invalid")), "true", what);
    assert.equal(await text(page, c.result), "—", `${c.result} emptied for ${what}`);
    await type(page, c.field, c.good);
    for (const id of Object.keys(c.set ?? {})) await choose(page, id, FIRST_CHOICE[id]);
    if (c.task) await chooseTask(page, "mafc");
    await searchDone(page);
    assert.equal(await text(page, `${at}-error`), "", `cleared after ${what}`);
    assert.notEqual(await text(page, c.result), "—", `${c.result} back after ${what}`);
  }
  // d' = 0 has a power but no number of trials: the search's sentence stays
  // beside the d' it shares with the power while the other half changes.
  await type(page, "pow-k", "3");
  await type(page, "pow-dprime", "0");
  await searchDone(page);
  const noTrials = await text(page, "pow-dprime-error");
  if (language === "en") assert.equal(noTrials, cliError("power", "-k", "3", "--dprime", "0", "--power", "0.8"));
  else assert.match(noTrials, JAPANESE);
  sameNumber(await text(page, "pow-power"), cliRow("power", "-k", "3", "--dprime", "0", "--trials", "30").power, "power at d' = 0");
  await type(page, "pow-trials", "31");
  await searchDone(page);
  assert.equal(await text(page, "pow-dprime-error"), noTrials);
  assert.equal(await text(page, "pow-needed"), "—");
  await type(page, "pow-trials", "30");
  await type(page, "pow-dprime", "1");
  await searchDone(page);
  assert.equal(await text(page, "pow-dprime-error"), "");
  // Digits out of range: the sentence beside the field, results at 5 digits.
  await type(page, "digits", "18");
  assert.equal(await text(page, "digits-error"), language === "en"
    ? "Significant digits '18' is not a whole number from 1 to 17; results show 5."
    : "有効桁数「18」は 1 から 17 の整数ではありません。5 桁で表示しています。");
  assert.equal(await text(page, "pc-result"), "0.76025");
  await type(page, "digits", "5");
  assert.equal(await text(page, "digits-error"), "");
  // A K of 1 in the counts takes the figure's curve away with the sentence.
  await type(page, "est-k", "1");
  assert.match(await text(page, "figure-error"), language === "en" ? /^K = 1 is below 2/ : /^K = 1 は 2 未満です/);
  assert.equal(await page.$$eval("#figure-box svg", (s) => s.length), 0);
  await type(page, "est-k", "3");
  assert.deepEqual(await page.evaluate(() => unsaid), [], "sentences the page could not say in Japanese");
}

async function figure(page) {
  await type(page, "est-k", "3");
  await type(page, "est-correct", "41");
  await type(page, "est-trials", "60");
  const svg = await page.$eval("#figure-box svg", (s) => ({
    curve: s.querySelector("path.curve")?.getAttribute("d") ?? "",
    chance: s.querySelectorAll("line.chance").length,
    point: s.querySelectorAll("g.estimate circle.point").length,
    interval: s.querySelectorAll("g.estimate line.interval").length,
    title: s.querySelector("title")?.textContent ?? "",
  }));
  assert.ok(svg.curve.split("L").length >= 100, "curve drawn from many points");
  assert.equal(svg.chance, 1, "chance level");
  assert.equal(svg.point, 1, "estimate drawn");
  assert.equal(svg.interval, 1, "interval drawn");
  assert.match(svg.title, /K = 3/);
  // The estimate sits at its d' and Pc on the curve: the curve passes
  // through the point (to the drawing's resolution).
  const onCurve = await page.$eval("#figure-box svg", (s) => {
    const c = s.querySelector("circle.point");
    const path = s.querySelector("path.curve");
    const length = path.getTotalLength();
    let best = Infinity;
    for (let i = 0; i <= 2000; ++i) {
      const p = path.getPointAtLength((length * i) / 2000);
      best = Math.min(best, Math.hypot(p.x - Number(c.getAttribute("cx")), p.y - Number(c.getAttribute("cy"))));
    }
    return best;
  });
  assert.ok(onCurve < 1.5, `estimate ${onCurve} px off the curve`);
  // The file offered for download is well-formed SVG with the same content.
  const file = await page.evaluate(async () => {
    const text = await figureFile(document.querySelector("#figure-box svg")).text();
    const parsed = new DOMParser().parseFromString(text, "image/svg+xml");
    return {
      text,
      wellFormed: parsed.getElementsByTagName("parsererror").length === 0,
      root: parsed.documentElement.namespaceURI,
    };
  });
  assert.ok(file.wellFormed, "downloaded SVG parses");
  assert.equal(file.root, "http://www.w3.org/2000/svg");
  assert.match(file.text, /^<\?xml/);
  assert.match(file.text, /class="curve"/);
  assert.match(file.text, /class="point"/);
  // A perfect score: no point inside the axes, the interval runs off the
  // right edge into an arrowhead.
  await type(page, "est-correct", "60");
  assert.equal(await page.$$eval("#figure-box svg circle.point", (c) => c.length), 0);
  assert.equal(await page.$$eval("#figure-box svg path.open-end", (c) => c.length), 1);
  await type(page, "est-correct", "41");
}

async function japanese(page) {
  await choose(page, "language", "ja");
  assert.equal(await page.$eval("html", (h) => h.lang), "ja");
  assert.equal(await text(page, "counts-heading"), "試行数から d' へ");
  assert.equal(await text(page, "power-heading"), "検出力と試行数");
  assert.equal(await page.$eval("label[for=pc-k]", (l) => l.textContent), "選択肢の数 K");
  assert.equal(await page.$eval("label[for=est-null]", (l) => l.textContent), "帰無仮説の d'0");
  assert.match(await page.$eval("#figure-box svg title", (t) => t.textContent), /d' に対する Pc/);
  // The numbers stay.
  sameNumber(await text(page, "est-dprime"), cliRow("estimate", "-k", "3", "41/60").dprime, "d' in Japanese");
  // Bad input in Japanese, and failures no input here provokes
  // (non-convergence, a lost task), as the engine reports them.
  await badInput(page, "ja");
  const unprovoked = [
    ["pc_not_computed", { k: "3", dprime: "2", cause: "quadrature_halvings", halvings: "40" },
     "K = 3、d' = 2 の Pc を計算できませんでした：数値積分が刻み幅の 40 回の半減で収束しませんでした。"],
    ["pc_not_computed", { k: "3", dprime: "2", cause: "mode_search_steps", steps: "200" }],
    ["inverse_newton", { k: "3", of: "a Pc", log: "-0.5", steps: "100" }],
    ["task_inverse", { task: "triangle", of: "the excess over guessing", value: "1e-300" }],
    ["integral", { what: "match-to-sample over s", estimate: "0.001", value: "0.5" }],
    ["lr_bound", { side: "upper", iterations: "200" }],
    ["pc_outside", { pc: "1.5" }],
    ["task_takes_no_k", { task: "triangle", text: "3" }],
    ["task_needs_k", { task: "match-to-sample", min: "2", max: "100" }],
    ["trials_unreachable", { max: "10000000", power: "0.8", task: "", k: "3", dprime: "0", alpha: "0.05" },
     "K = 3、d' = 0、α = 0.05 では、10000000 以下のどの試行数でも検出力 0.8 に達しません。"],
    ["trials_unsettled", { power: "0.8", upto: "100", smallest: "", task: "abx", k: "", dprime: "1", alpha: "0.05" },
     "課題 abx、d' = 1、α = 0.05 の検出力は 100 試行まで目標 0.8 以上にとどまらないため、安定した試行数が定まりません。α からさらに離れた目標検出力か、より大きい d' なら定まります。"],
    ["unknown", {}],
  ];
  for (const [reason, values, expected] of unprovoked) {
    const s = await page.evaluate((answer) => sayError(answer, "ja"), { error: reason, reason, values });
    assert.match(s, JAPANESE, reason);
    if (expected) assert.equal(s, expected, reason);
  }
  assert.deepEqual(await page.evaluate(() => unsaid), [], "sentences the page could not say in Japanese");
  // Every reason the library can raise has its Japanese sentence, said from
  // that reason's fields only.
  const reasons = await page.evaluate(() => page.engine.UTF8ToString(page.engine._mafc_error_reasons()));
  const listed = reasons.split("\n").filter((l) => l).map((l) => l.split("\t"));
  assert.ok(listed.some(([name]) => name === "k_below"), "the engine lists its reasons");
  const catalogue = await page.evaluate(() => MESSAGES);
  for (const [reason, fieldText] of listed) {
    const fields = new Set(fieldText.split(" ").filter((f) => f));
    assert.ok(reason in catalogue, `no Japanese sentence for the reason ${reason}`);
    for (const m of catalogue[reason].matchAll(/\{\??(\w+)[}|]|\[(\w+)\]|<(\w+)>/g)) {
      const name = m[1] ?? m[2] ?? m[3];
      assert.ok(fields.has(name), `${reason}: its Japanese sentence uses ${name}, which is none of its fields`);
    }
  }
  const unlisted = Object.keys(catalogue).filter((r) => !listed.some(([name]) => name === r));
  assert.deepEqual(unlisted, [], "Japanese sentences of no reason the library raises");
  await choose(page, "language", "en");
  assert.equal(await text(page, "counts-heading"), "From trial counts to d'");
}

// Every label belongs to a control, every control has a label, and the tab
// order reaches every control.
async function accessible(page) {
  const unlabelled = await page.$$eval("input, select", (controls) =>
    controls.filter((c) => !c.labels || c.labels.length === 0).map((c) => c.id));
  assert.deepEqual(unlabelled, []);
  const described = await page.$$eval("input:not([type=checkbox])", (inputs) =>
    inputs.filter((i) => !document.getElementById(i.getAttribute("aria-describedby") || "")).map((i) => i.id));
  assert.deepEqual(described, []);
  const ids = await page.$$eval("input, select, button", (c) => c.map((e) => e.id));
  await page.focus("#language");
  const reached = new Set();
  for (let i = 0; i < ids.length + 2; ++i) {
    reached.add(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press("Tab");
  }
  assert.deepEqual(ids.filter((id) => !reached.has(id)), [], "reached by Tab");
}

// A task without K: its K fields go, its Pc at d' = 0 is its guessing rate
// and d' comes back from it.
async function otherTask(page) {
  await chooseTask(page, "triangle");
  assert.equal(await page.$eval("#pc-k", (e) => e.closest(".field").hidden), true);
  assert.equal(await page.$eval("#est-k", (e) => e.closest(".field").hidden), true);
  await type(page, "digits", "12");
  await type(page, "pc-dprime", "0");
  assert.equal(await text(page, "pc-result"), cli("pc", "--task", "triangle", "--digits", "12", "0"));
  await type(page, "pc-dprime", "2");
  const pc = await text(page, "pc-result");
  await type(page, "dp-value", pc);
  assert.ok(Math.abs(number(await text(page, "dp-result")) - 2) < 1e-9, "triangle d' back");
  assert.match(await page.$eval("#figure-box svg title", (t) => t.textContent), /triangle/);
  // The triangle's curve starts at d' = 0, where its Pc is the guessing
  // rate; m-AFC's goes on below 0.
  const firstTick = () => page.$eval("#figure-box svg g.axes text", (t) => t.textContent);
  assert.equal(await firstTick(), "0", "the triangle's figure starts at d' = 0");
  await chooseTask(page, "mafc");
  assert.equal(await firstTick(), "-1", "m-AFC's figure starts below 0");
  await type(page, "digits", "5");
}

// The selects offer the library's choices by name, and a name that is none
// of them gets the sentence every surface gives (unknown-names.tsv, shared
// with the command line's, Python's and R's suites), escaped.
async function choiceNames(page) {
  const selects = await page.$$eval("select[data-choice]", (s) =>
    s.map((e) => ({ id: e.id, what: e.dataset.choice, names: [...e.options].map((o) => o.value) })));
  for (const s of selects) {
    const names = await page.evaluate((what) => engineChoiceNames(page.statistics, what), s.what);
    assert.deepEqual(s.names, names, `#${s.id} offers the ${s.what} choices`);
  }
  // Each option has its caption in both languages.
  const uncaptioned = await page.$$eval("select[data-choice] option", (options) =>
    options.filter((o) => !(o.dataset.label in LABELS.en && o.dataset.label in LABELS.ja))
      .map((o) => `${o.parentElement.dataset.choice}: ${o.value}`));
  assert.deepEqual(uncaptioned, [], "choices without a caption in English and Japanese");
  const table = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "choices", "unknown-names.tsv"), "utf8");
  const expected = Object.fromEntries(table.split("\n").filter((l) => l && !l.startsWith("#")).slice(1).map((l) => l.split("\t")));
  const hostile = "x\x1b]0;t\x07";
  // mafc_estimate's arguments with the hostile name in one choice's place.
  const slots = { task: 0, interval: 5, correction: 6, test: 7, "null scale": 8, statistic: 10 };
  const good = ["mafc", "3", "41", "60", "0.95", "exact", "none", "difference", "dprime", "0", "exact"];
  for (const [what, slot] of Object.entries(slots)) {
    const args = [...good];
    args[slot] = hostile;
    const answer = await page.evaluate((args) => callEngine(page.statistics, "mafc_estimate", args), args);
    assert.equal(answer.error, expected[what], `${what}: a hostile name`);
    assert.equal(answer.kind, "bad_input", `${what}: its kind`);
    const ja = await page.evaluate((answer) => sayError(answer, "ja"), answer);
    assert.match(ja, JAPANESE, `${what} in Japanese`);
  }
  const curve = await page.evaluate((name) => callEngine(page.engine, "mafc_curve", [name, "3", 0, 1, 2]), hostile);
  assert.equal(curve.error, expected.task, "the figure's task");
  assert.deepEqual(await page.evaluate(() => unsaid), [], "sentences the page could not say in Japanese");
}

// ---- Running -------------------------------------------------------------

async function open(browser, url, allowed) {
  const page = await browser.newPage();
  const requests = [];
  const problems = [];
  page.on("request", (r) => requests.push(r.url()));
  page.on("pageerror", (e) => problems.push(String(e)));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(m.text());
  });
  await page.setViewport({ width: 1280, height: 900 });
  const start = await loadMeasured(page, url);
  console.log(
    `# ${url.split(":")[0]}: first result on screen ${start.shownMs.toFixed(0)} ms after navigation start ` +
      `(scripts loaded ${start.scriptsLoadedMs.toFixed(0)} ms, engine ready ${start.engineReadyMs.toFixed(0)} ms, ` +
      `result written ${start.firstResultMs.toFixed(0)} ms); CPU until then: main thread ${start.cpuMs.toFixed(0)} ms, ` +
      `pool threads (compiling the WebAssembly) ${start.poolCpuMs.toFixed(0)} ms; every section filled ` +
      `${start.allResultsMs.toFixed(0)} ms`,
  );
  // The searches are to run in the worker, which starts after the first
  // results.
  await page.waitForFunction(() => page.worker !== null);
  assert.ok(await page.evaluate(() => page.worker instanceof Worker), "a worker runs the searches");
  await searchDone(page);
  const check = () => {
    const outside = requests.filter((u) => !allowed(u));
    assert.deepEqual(outside, [], "requests outside the page");
    assert.deepEqual(problems, [], "errors in the page");
  };
  return { page, check, requests };
}

const profile = mkdtempSync(path.join(os.tmpdir(), "mafc-web-test-"));
const browser = await launchChromium(chromiumPath, profile);
let failed = false;
try {
  // Opened from a file: only the page's own files (and the worker's blob).
  const folder = pathToFileURL(path.dirname(pagePath)).href + "/";
  const fromFile = await open(browser, pathToFileURL(pagePath).href, (u) => u.startsWith(folder) || u.startsWith("blob:") || u.startsWith("data:"));
  // The task list is the task library's, m-AFC first.
  const tasks = await fromFile.page.$$eval("#task option", (o) => o.map((e) => e.dataset.task));
  assert.equal(tasks[0], "mafc");
  assert.ok(tasks.includes("triangle"), tasks.join());
  // Everything the page loads, under 1.5 MB.
  const bytes = [...new Set(fromFile.requests.filter((u) => u.startsWith("file:")))]
    .reduce((sum, u) => sum + statSync(fileURLToPath(u)).size, 0);
  console.log(`# the page loads ${bytes} bytes`);
  assert.ok(bytes < 1.5e6, `the page loads ${bytes} bytes`);
  const checks = { conversions, estimates, replicated, power, badInput: (page) => badInput(page, "en"), figure, japanese, accessible, otherTask, choiceNames };
  for (const [name, run] of Object.entries(checks)) {
    await run(fromFile.page);
    console.log(`ok - ${name}`);
  }
  fromFile.check();

  // Served by a static server: the same page, requests only to that server.
  const folderPath = path.dirname(pagePath);
  const served = [];
  let withheld = null;  // a file the server answers with 404
  const server = http.createServer((req, res) => {
    const name = path.basename(new URL(req.url, "http://x").pathname) || "index.html";
    served.push(name);
    let body;
    try {
      if (name === withheld) throw new Error("withheld");
      body = readFileSync(path.join(folderPath, name));
    } catch {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = name.endsWith(".html") ? "text/html" : name.endsWith(".css") ? "text/css" : "text/javascript";
    res.writeHead(200, { "Content-Type": `${type}; charset=utf-8` });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const overHttp = await open(browser, origin + "index.html", (u) => u.startsWith(origin) || u.startsWith("blob:") || u.startsWith("data:"));
  await conversions(overHttp.page);
  await type(overHttp.page, "pow-target", "0.9");
  await searchDone(overHttp.page);
  assert.equal(await text(overHttp.page, "pow-needed"), cliRow("power", "-k", "3", "--dprime", "1", "--power", "0.9").trials);
  overHttp.check();
  console.log("ok - served over HTTP");

  // Without its second file the page keeps its conversions and says why the
  // counts, the power and the figure stay empty.
  withheld = "mafc-engine-wasm.js";
  const partial = await browser.newPage();
  await partial.goto(origin + "index.html");
  await partial.waitForFunction(() => page.statisticsFailed);
  for (const id of ["counts-unavailable", "power-unavailable", "figure-unavailable"]) {
    assert.match(await text(partial, id), /mafc-engine-wasm\.js could not be loaded/);
  }
  assert.equal(await text(partial, "est-dprime"), "—");
  await conversions(partial);
  await partial.close();
  server.close();
  console.log("ok - without the statistics module");
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
