// The page: reads the fields of each section as the user types, asks the
// engine, and shows either the results or the engine's sentence beside the
// field it is about, in the page's language.  A section with an error shows
// no result at all, so nothing stale is ever on screen.  Numbers are written
// by the command line's own writer in the engine: correctly rounded to the
// significant digits asked for, plain decimals from 1E-4 up to 10^digits,
// E notation outside.
"use strict";

const page = {
  engine: null, // the conversions' module: the conversions, the figure's curve, the number writer
  statistics: null, // the full module, once loaded: the counts and the power
  statisticsFailed: false, // its script or its bytes could not be loaded
  worker: null, // null until started, false where workers cannot be made
  tasks: [],
  language: "en",
  searchId: 0, // the latest search of the number of trials; older answers are dropped
  firstResultMs: null,
};

const $ = (id) => document.getElementById(id);

function label(key) {
  return LABELS[page.language][key];
}

// A choice's option caption by its key: "interval" and "lr" are
// intervalLr, "replicated model" and "chance-corrected"
// replicatedModelChanceCorrected.
function choiceLabelKey(what, name) {
  const words = `${what} ${name}`.split(/[ -]/).filter((w) => w);
  return words.map((w, i) => (i === 0 ? w : w[0].toUpperCase() + w.slice(1))).join("");
}

// The selects of the library's choices, offering the names the engine's
// tables list, in their order: a value added to a table is on the page at
// once (its caption is its name until LABELS has one).
function fillChoices() {
  for (const select of document.querySelectorAll("select[data-choice]")) {
    const what = select.dataset.choice;
    for (const name of engineChoiceNames(page.statistics, what)) {
      const option = document.createElement("option");
      option.value = name;
      option.dataset.label = choiceLabelKey(what, name);
      option.textContent = label(option.dataset.label) ?? name;
      select.appendChild(option);
    }
  }
}

// ---- Showing numbers and errors ------------------------------------------

// The digits asked for; while the field holds anything else, its sentence
// shows beside it and results keep 5 digits.
function digits() {
  const text = $("digits").value.trim();
  const n = Number(text);
  const ok = /^[0-9]+$/.test(text) && n >= 1 && n <= 17;
  $("digits").setAttribute("aria-invalid", ok ? "false" : "true");
  $("digits-error").textContent = ok ? "" : label("digitsError").replace("{text}", text);
  return ok ? n : 5;
}

function shown(value, n = digits()) {
  if (Number.isNaN(value)) return "—";
  if (value === Infinity) return "∞";
  if (value === -Infinity) return "−∞";
  return formatNumber(page.engine, value, n);
}

// The binomial tails and their inverses (p-values, power, the intervals'
// bounds) are computed in long double, which in WebAssembly is 128-bit with
// the C library's exp, log and pow for it only as exact as a double's: they
// are within about 6e-14 of the command line's (and of mpmath), so the page
// shows them to at most 12 significant digits, which agree.
const STATISTIC_DIGITS = 12;

function shownStatistic(value) {
  return shown(value, Math.min(digits(), STATISTIC_DIGITS));
}

function interval(lower, upper) {
  return `[${shownStatistic(lower)}, ${shownStatistic(upper)}]`;
}

// Each section: its input fields by the binding's field names, and its
// result elements.
const SECTIONS = {
  pc: { fields: { k: "pc-k", dprime: "pc-dprime" }, results: ["pc-result", "pc-error-rate", "pc-slope"] },
  dprime: { fields: { k: "dp-k", pc: "dp-value" }, results: ["dp-result"] },
  estimate: {
    fields: { k: "est-k", correct: "est-correct", trials: "est-trials", level: "est-level", null: "est-null" },
    results: ["est-pc", "est-dprime", "est-se", "est-ci", "est-pd", "est-pd-ci", "est-p", "est-p-value"],
  },
  // The list of assessors shares K and the level with the counts above, whose
  // sentences stay beside those fields; its own are beside the list.
  replicated: {
    fields: { assessors: "est-assessors" },
    results: ["rep-mu", "rep-mu-ci", "rep-gamma", "rep-pc", "rep-pc-ci", "rep-pd", "rep-pd-ci", "rep-dprime", "rep-dprime-ci", "rep-p-overdispersion"],
  },
  power: {
    fields: { k: "pow-k", dprime: "pow-dprime", trials: "pow-trials", alpha: "pow-alpha", null: "pow-null" },
    results: ["pow-pc", "pow-critical", "pow-power"],
  },
  trials: {
    fields: { k: "pow-k", dprime: "pow-dprime", target: "pow-target", alpha: "pow-alpha", null: "pow-null" },
    results: ["pow-needed", "pow-stable", "pow-needed-power"],
  },
};

function clearErrors(section, only = Object.keys(SECTIONS[section].fields)) {
  for (const id of only.map((name) => SECTIONS[section].fields[name])) {
    $(id + "-error").textContent = "";
    $(id).setAttribute("aria-invalid", "false");
  }
}

// Shows the result of a call: `render` fills the results, or the sentence
// goes beside its field (the section's first field when it names none of
// them) and the results are emptied.
function show(section, answer, render) {
  const s = SECTIONS[section];
  if (answer.error === undefined) {
    render(answer.values);
    if (page.firstResultMs === null) {
      // Marks on the page's timeline, from the start of navigation: the
      // first result written, and the frame that shows it (drawn after this
      // callback).
      page.firstResultMs = performance.mark("mafc-first-result").startTime;
      requestAnimationFrame(() => performance.mark("mafc-first-result-shown"));
    }
    return true;
  }
  for (const id of s.results) $(id).textContent = "—";
  const id = s.fields[answer.field] || Object.values(s.fields)[Object.keys(s.fields).length - 1];
  $(id + "-error").textContent = sayError(answer, page.language);
  $(id).setAttribute("aria-invalid", "true");
  return false;
}

function call(name, args) {
  return callEngine(page.engine, name, args);
}

function callStatistics(name, args) {
  return callEngine(page.statistics, name, args);
}

// The task by its name.
function task() {
  return $("task").value;
}

function taskEntry() {
  return page.tasks.find((t) => t.id === task());
}

// The test of a section ("est" or "pow"): its kind, the scale of its null
// and the null's text, as the binding takes them; the null's label follows
// its scale.
function test(prefix) {
  const scale = $(`${prefix}-null-scale`).value;
  const nullLabel = $(`${prefix}-null-label`);
  nullLabel.dataset.label = scale === "pd" ? "nullPd" : "nullDPrime";
  nullLabel.textContent = label(nullLabel.dataset.label);
  return [$(`${prefix}-test`).value, scale, $(`${prefix}-null`).value];
}

// ---- The sections --------------------------------------------------------

function updatePc() {
  clearErrors("pc");
  show("pc", call("mafc_pc", [task(), $("pc-k").value, $("pc-dprime").value]), (v) => {
    $("pc-result").textContent = shown(v[0]);
    $("pc-error-rate").textContent = shown(v[1]);
    $("pc-slope").textContent = shown(v[2]);
  });
}

function updateDPrime() {
  clearErrors("dprime");
  const fromErrorRate = $("dp-from-error-rate").checked;
  $("dp-value-label").dataset.label = fromErrorRate ? "valueFromErrorRate" : "valueFromPc";
  $("dp-value-label").textContent = label($("dp-value-label").dataset.label);
  const answer = call("mafc_dprime", [task(), $("dp-k").value, $("dp-value").value, fromErrorRate ? 1 : 0]);
  // The binding names the value "pc" whether it is Pc or its error rate.
  show("dprime", answer, (v) => {
    $("dp-result").textContent = shown(v[0]);
  });
}

// The counts and the power wait for the full module, and run once it is
// there.
function updateEstimate() {
  if (!page.statistics) return;
  clearErrors("estimate");
  const answer = callStatistics("mafc_estimate", [
    task(),
    $("est-k").value,
    $("est-correct").value,
    $("est-trials").value,
    $("est-level").value,
    $("est-interval").value,
    $("est-correction").value,
    ...test("est"),
    $("est-statistic").value,
  ]);
  const ok = show("estimate", answer, (est) => {
    $("est-pc").textContent = shown(est.pc);
    $("est-dprime").textContent = shown(est.dprime);
    $("est-se").textContent = shown(est.se);
    $("est-ci").textContent = interval(est.ci_lower, est.ci_upper);
    $("est-pd").textContent = shown(est.pd);
    $("est-pd-ci").textContent = interval(est.pd_lower, est.pd_upper);
    $("est-p").textContent = shownStatistic(est.p_chance);
    $("est-p-value").textContent = shownStatistic(est.p_value);
  });
  const est = ok ? answer.values : null;
  updateFigure(est ? { dprime: est.dprime, pc: est.pc, lower: est.ci_lower, upper: est.ci_upper } : null);
}

// The replicated fit of the list of assessors, with the counts' task, K and
// level; an empty list shows nothing and says nothing.
function updateReplicated() {
  if (!page.statistics) return;
  clearErrors("replicated");
  const s = SECTIONS.replicated;
  $("rep-figure-box").replaceChildren();
  if ($("est-assessors").value.trim() === "") {
    for (const id of s.results) $(id).textContent = "—";
    return;
  }
  const answer = callStatistics("mafc_replicated", [task(), $("est-k").value, $("est-assessors").value, $("est-level").value, $("est-model").value]);
  // K and the level have their sentences beside them from the counts above.
  if (answer.error !== undefined && ["task", "k", "level"].includes(answer.field)) {
    for (const id of s.results) $(id).textContent = "—";
    return;
  }
  show("replicated", answer, (rep) => {
    $("rep-mu").textContent = shown(rep.mu);
    $("rep-mu-ci").textContent = interval(rep.mu_lower, rep.mu_upper);
    $("rep-gamma").textContent = shown(rep.gamma);
    $("rep-pc").textContent = shown(rep.pc);
    $("rep-pc-ci").textContent = interval(rep.pc_lower, rep.pc_upper);
    $("rep-pd").textContent = shown(rep.pd);
    $("rep-pd-ci").textContent = interval(rep.pd_lower, rep.pd_upper);
    $("rep-dprime").textContent = shown(rep.dprime);
    $("rep-dprime-ci").textContent = interval(rep.dprime_lower, rep.dprime_upper);
    $("rep-p-overdispersion").textContent = shownStatistic(rep.p_overdispersion);
    updatePanel(rep);
  });
}

// The panel's figure under the replicated fit: each assessor's proportion
// with its exact interval, the fitted mean with its interval, the guessing
// rate.
function updatePanel(rep) {
  const box = $("rep-figure-box");
  const level = $("est-level").value;
  const proportions = callStatistics("mafc_assessor_proportions", [$("est-assessors").value, level]);
  const guessing = call("mafc_curve", [task(), $("est-k").value, 0, 0, 1]);
  if (proportions.error !== undefined || guessing.error !== undefined) return;
  const v = proportions.values;
  const points = [];
  for (let i = 0; i + 2 < v.length; i += 3) points.push({ pc: v[i], lower: v[i + 1], upper: v[i + 2] });
  const percent = String(Math.round(Number(level) * 1e9) / 1e7);
  box.appendChild(drawPanel({
    points,
    mean: rep.pc,
    lower: rep.pc_lower,
    upper: rep.pc_upper,
    guessing: guessing.values[0],
    title: label("panelTitle"),
    xLabel: label("axisAssessor"),
    yLabel: label("axisPc"),
    pointsLabel: label("panelPoints").replace("{level}", percent),
    meanLabel: label("panelMean").replace("{level}", percent),
    chanceLabel: label("chance"),
    width: box.clientWidth || $("figure-box").clientWidth,
  }));
}

function updatePower() {
  if (!page.statistics) return;
  clearErrors("power");
  const similarity = $("pow-test").value === "similarity";
  $("pow-critical-label").dataset.label = similarity ? "criticalCountSimilarity" : "criticalCount";
  $("pow-critical-label").textContent = label($("pow-critical-label").dataset.label);
  const answer = callStatistics("mafc_power", [task(), $("pow-k").value, $("pow-dprime").value, $("pow-trials").value, $("pow-alpha").value, ...test("pow")]);
  show("power", answer, (pow) => {
    $("pow-pc").textContent = shown(pow.pc);
    $("pow-critical").textContent = String(pow.critical_count);
    $("pow-power").textContent = shownStatistic(pow.power);
  });
}

// The number of trials for a target power searches up to 10^7 trials: it runs
// in the worker, and only the answer to the latest request is shown.  Its
// fields but the target are the power half's too, whose update has just
// cleared them: only the target's sentence is this search's alone to clear.
function updateTrials() {
  if (!page.statistics) return;
  clearErrors("trials", ["target"]);
  const args = [task(), $("pow-k").value, $("pow-dprime").value, $("pow-target").value, $("pow-alpha").value, ...test("pow")];
  const render = (need) => {
    $("pow-needed").textContent = String(need.trials);
    $("pow-stable").textContent = String(need.stable_trials);
    $("pow-needed-power").textContent = shownStatistic(need.power);
  };
  if (!page.worker) {
    show("trials", callStatistics("mafc_trials", args), render);
    return;
  }
  // A worker that fails (it cannot load the engine) hands its searches back
  // to this thread.
  page.worker.onerror = () => {
    page.worker = false;
    $("trials-results").setAttribute("aria-busy", "false");
    updateTrials();
  };
  const id = ++page.searchId;
  for (const r of SECTIONS.trials.results) $(r).textContent = label("searching");
  $("trials-results").setAttribute("aria-busy", "true");
  page.worker.onmessage = (event) => {
    if (event.data.id !== page.searchId) return;
    $("trials-results").setAttribute("aria-busy", "false");
    clearErrors("trials", ["target"]);
    show("trials", event.data, render);
  };
  page.worker.postMessage({ id, name: "mafc_trials", args });
}

// The figure follows the counts section: its K, and its estimate when the
// counts give one.
let currentFigure = null;

function updateFigure(estimate) {
  $("figure-error").textContent = "";
  const box = $("figure-box");
  // A task symmetric in d' is drawn from d' = 0, as its estimates are.
  const lowest = taskEntry().fromZero ? 0 : -4;
  let from = Math.max(lowest, -1);
  let to = 5;
  if (estimate) {
    // Room for the estimate and a finite interval, within reason; anything
    // beyond ends in an arrow at the edge.
    const finite = [estimate.dprime, estimate.lower, estimate.upper].filter(Number.isFinite);
    from = Math.max(lowest, Math.min(from, Math.floor(Math.min(...finite) - 0.5)));
    to = Math.min(12, Math.max(to, Math.ceil(Math.max(...finite) + 0.5)));
  }
  const answer = call("mafc_curve", [task(), $("est-k").value, from, to, 101]);
  box.replaceChildren();
  currentFigure = null;
  if (answer.error !== undefined) {
    $("figure-error").textContent = sayError(answer, page.language);
    $("download").disabled = true;
    return;
  }
  const k = $("est-k").value.trim();
  const t = taskEntry();
  // The guessing rate is Pc at d' = 0 (1/K for m-AFC, 1/2 or 1/3 for the
  // others).
  const guessing = call("mafc_curve", [task(), $("est-k").value, 0, 0, 1]).values[0];
  currentFigure = drawFigure({
    chance: guessing,
    from,
    to,
    pcs: answer.values,
    estimate,
    title: t.hasK ? label("figureTitle").replace("{k}", k) : `${label("figureHeading")}, ${t.label}`,
    xLabel: label("axisDPrime"),
    yLabel: label("axisPc"),
    chanceLabel: label("chance"),
    estimateLabel: label("estimateLabel"),
    width: box.clientWidth,
  });
  box.appendChild(currentFigure);
  $("download").disabled = false;
}

function downloadFigure() {
  if (!currentFigure) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(figureFile(currentFigure));
  const t = taskEntry();
  link.download = t.hasK ? `mafc-${t.id}-k${$("est-k").value.trim()}.svg` : `mafc-${t.id}.svg`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A task without a number of alternatives hides the K fields.
function showKFields() {
  const t = taskEntry();
  for (const field of document.querySelectorAll(".k-field")) field.hidden = !t.hasK;
}

// The sections that need the full module say so when it could not be loaded.
function showStatisticsState() {
  for (const element of document.querySelectorAll(".statistics-unavailable")) {
    element.textContent = page.statisticsFailed ? label("statisticsMissing") : "";
  }
}

function updateAll() {
  showStatisticsState();
  showKFields();
  digits();
  updatePc();
  updateDPrime();
  updateEstimate();
  updateReplicated();
  updatePower();
  updateTrials();
}

// ---- Language ------------------------------------------------------------

function showLabels(language) {
  page.language = language;
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll("[data-label]")) {
    element.textContent = label(element.dataset.label) ?? element.value;
  }
  document.title = label("title");
}

function applyLanguage(language) {
  showLabels(language);
  // Labels inside the figure and the "searching" text follow the language.
  updateAll();
}

// ---- Start ---------------------------------------------------------------

function wire() {
  const on = (ids, event, handler) => ids.forEach((id) => $(id).addEventListener(event, handler));
  on(["pc-k", "pc-dprime"], "input", updatePc);
  on(["dp-k", "dp-value"], "input", updateDPrime);
  on(["dp-from-error-rate"], "change", updateDPrime);
  on(["est-k", "est-correct", "est-trials", "est-level", "est-null"], "input", updateEstimate);
  on(["est-interval", "est-correction", "est-test", "est-null-scale", "est-statistic"], "change", updateEstimate);
  on(["est-k", "est-level", "est-assessors"], "input", updateReplicated);
  on(["est-model"], "change", updateReplicated);
  // The two halves of the power section share K, d' and alpha, and so the
  // sentences beside them: both are recomputed whenever either changes.
  const updatePowerSection = () => {
    updatePower();
    updateTrials();
  };
  on(["pow-k", "pow-dprime", "pow-alpha", "pow-trials", "pow-target", "pow-null"], "input", updatePowerSection);
  on(["pow-test", "pow-null-scale"], "change", updatePowerSection);
  on(["digits"], "input", updateAll);
  on(["task"], "change", updateAll);
  on(["language"], "change", () => applyLanguage($("language").value));
  $("download").addEventListener("click", downloadFigure);
  // The figure is drawn for its width: a phone turned sideways redraws it.
  let lastWidth = $("figure-box").clientWidth;
  window.addEventListener("resize", () => {
    if ($("figure-box").clientWidth !== lastWidth) {
      lastWidth = $("figure-box").clientWidth;
      updateEstimate();
    }
  });
}

// When the scripts had loaded and when the engine was ready, beside the
// first result, for measuring the page's start.
performance.mark("mafc-scripts-loaded");

// The full module, after the first results: its script, then its bytes
// inflated and compiled on the browser's threads, then the counts, the power
// and the figure; the worker when the page is idle.
function loadStatistics() {
  const script = document.createElement("script");
  script.src = "mafc-engine-wasm.js";
  // A page copied without its second file, or one whose bytes are damaged,
  // keeps its conversions and says why the other sections stay empty.
  const fail = () => {
    page.statisticsFailed = true;
    page.worker = false;
    showStatisticsState();
  };
  script.onerror = fail;
  script.onload = async () => {
    let module;
    try {
      module = await WebAssembly.compile(await MAFC_ENGINE_WASM);
      page.statistics = await instantiateEngine(createMafcEngine, module);
    } catch (e) {
      console.error(e);
      fail();
      return;
    }
    fillChoices();
    updateEstimate();
    updateReplicated();
    updatePower();
    updateTrials();
    performance.mark("mafc-all-results");
    const start = () => {
      // false where no worker can be made: searches then stay on this thread.
      page.worker = startEngineWorker(module) || false;
    };
    if (window.requestIdleCallback) requestIdleCallback(start, { timeout: 1000 });
    else setTimeout(start, 0);
  };
  document.head.appendChild(script);
}

// The conversions, on screen in the page's first frame where the browser has
// not drawn one yet; the full module once that frame is drawn.
(() => {
  page.engine = instantiateEngineNow(createMafcConversions, MAFC_CONVERSIONS_WASM);
  performance.mark("mafc-engine-ready");
  page.tasks = engineTasks(page.engine);
  for (const t of page.tasks) {
    const option = document.createElement("option");
    option.value = t.id;
    option.textContent = t.label;
    option.dataset.task = t.id;
    $("task").appendChild(option);
  }
  wire();
  showLabels($("language").value);
  showKFields();
  digits();
  updatePc();
  updateDPrime();
  requestAnimationFrame(() => setTimeout(loadStatistics, 0));
})();
