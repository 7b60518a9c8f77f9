// The figure: Pc against d' for one K, its chance level 1/K dashed, and an
// estimate drawn on the curve with its interval as a horizontal bar.  Built
// as SVG elements (every text goes in through textContent, so the
// serializer escapes it for XML), with the colours and lines as attributes so
// that the downloaded file looks the same anywhere.  Colours are Okabe–Ito's
// colour-blind-safe blue and vermilion.
"use strict";

const SVG_NS = "http://www.w3.org/2000/svg";

function svgElement(name, attributes, text) {
  const element = document.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

// spec: {chance (the guessing rate), from, to, pcs (Pc at evenly spaced d' from `from` to `to`),
//        estimate: null or {dprime, pc, lower, upper}, title, xLabel, yLabel,
//        chanceLabel, estimateLabel, width}
// spec.width is the width it is shown at (320 to 640 px): the text keeps
// its size on a phone instead of shrinking with the drawing.
function drawFigure(spec) {
  const width = Math.round(Math.min(640, Math.max(320, spec.width || 640)));
  const height = Math.round(Math.max(280, width * 0.625));
  const m = { left: 64, right: 20, top: 40, bottom: 56 };
  const plotW = width - m.left - m.right;
  const plotH = height - m.top - m.bottom;
  const x = (d) => m.left + ((d - spec.from) / (spec.to - spec.from)) * plotW;
  const y = (p) => m.top + (1 - p) * plotH;
  const font = "sans-serif";

  const svg = svgElement("svg", {
    xmlns: SVG_NS,
    viewBox: `0 0 ${width} ${height}`,
    width,
    height,
    role: "img",
    "aria-labelledby": "figure-svg-title",
  });
  svg.appendChild(svgElement("title", { id: "figure-svg-title" }, spec.title));
  svg.appendChild(svgElement("rect", { x: 0, y: 0, width, height, fill: "#ffffff" }));

  // Grid and ticks: d' in whole units, Pc in fifths.
  const axes = svgElement("g", { class: "axes", stroke: "#444444", "stroke-width": 1, "font-family": font, "font-size": 13 });
  for (let d = Math.ceil(spec.from); d <= spec.to; ++d) {
    axes.appendChild(svgElement("line", { x1: x(d), y1: m.top, x2: x(d), y2: m.top + plotH, stroke: "#e4e4e4" }));
    axes.appendChild(svgElement("text", { x: x(d), y: m.top + plotH + 18, "text-anchor": "middle", stroke: "none", fill: "#222222" }, String(d)));
  }
  for (let i = 0; i <= 5; ++i) {
    const p = i / 5;
    axes.appendChild(svgElement("line", { x1: m.left, y1: y(p), x2: m.left + plotW, y2: y(p), stroke: "#e4e4e4" }));
    axes.appendChild(svgElement("text", { x: m.left - 8, y: y(p) + 4, "text-anchor": "end", stroke: "none", fill: "#222222" }, p.toFixed(1)));
  }
  axes.appendChild(svgElement("rect", { x: m.left, y: m.top, width: plotW, height: plotH, fill: "none" }));
  axes.appendChild(svgElement("text", { x: m.left + plotW / 2, y: height - 14, "text-anchor": "middle", stroke: "none", fill: "#222222", "font-size": 15 }, spec.xLabel));
  axes.appendChild(svgElement("text", { x: 18, y: m.top + plotH / 2, "text-anchor": "middle", stroke: "none", fill: "#222222", "font-size": 15, transform: `rotate(-90 18 ${m.top + plotH / 2})` }, spec.yLabel));
  axes.appendChild(svgElement("text", { x: m.left, y: 24, stroke: "none", fill: "#222222", "font-size": 15 }, spec.title));
  svg.appendChild(axes);

  // The guessing rate (1/K for m-AFC), dashed.
  const chance = spec.chance;
  svg.appendChild(svgElement("line", { class: "chance", x1: m.left, y1: y(chance), x2: m.left + plotW, y2: y(chance), stroke: "#0072B2", "stroke-width": 1.2, "stroke-dasharray": "6 4" }));
  svg.appendChild(svgElement("text", { x: m.left + plotW - 4, y: y(chance) - 6, "text-anchor": "end", "font-family": font, "font-size": 12, fill: "#0072B2" }, spec.chanceLabel));

  // The curve.
  const n = spec.pcs.length;
  const points = spec.pcs.map((p, i) => {
    const d = spec.from + ((spec.to - spec.from) * i) / (n - 1);
    return `${x(d).toFixed(2)},${y(p).toFixed(2)}`;
  });
  svg.appendChild(svgElement("path", { class: "curve", d: "M" + points.join(" L"), fill: "none", stroke: "#0072B2", "stroke-width": 2.5 }));

  // The estimate and its interval: a bound beyond the axes (an infinite d'
  // at no or all answers correct) ends at the edge in an arrowhead.
  if (spec.estimate) {
    const e = spec.estimate;
    const g = svgElement("g", { class: "estimate", stroke: "#D55E00", fill: "#D55E00" });
    const clampX = (d) => Math.min(Math.max(x(d), m.left), m.left + plotW);
    const py = y(e.pc);
    const x1 = clampX(e.lower);
    const x2 = clampX(e.upper);
    g.appendChild(svgElement("line", { class: "interval", x1, y1: py, x2, y2: py, "stroke-width": 2.5 }));
    const end = (xe, beyond, direction) => {
      if (beyond) {
        g.appendChild(svgElement("path", { class: "open-end", d: `M${xe},${py} l${-9 * direction},-6 l0,12 z`, stroke: "none" }));
      } else {
        g.appendChild(svgElement("line", { x1: xe, y1: py - 7, x2: xe, y2: py + 7, "stroke-width": 2.5 }));
      }
    };
    end(x1, x(e.lower) < m.left, -1);
    end(x2, x(e.upper) > m.left + plotW, 1);
    if (Number.isFinite(e.dprime) && e.dprime >= spec.from && e.dprime <= spec.to) {
      g.appendChild(svgElement("circle", { class: "point", cx: x(e.dprime), cy: py, r: 6, stroke: "#ffffff", "stroke-width": 1.5 }));
    }
    // A white outline keeps the label readable where it crosses the curve.
    g.appendChild(svgElement("text", { x: Math.min(x1, x2) + 2, y: py - 12, stroke: "#ffffff", "stroke-width": 3, "paint-order": "stroke", "font-family": font, "font-size": 13 }, spec.estimateLabel));
    svg.appendChild(g);
  }
  return svg;
}

// The panel of a replicated fit: each assessor's own proportion correct with
// its exact interval as a vertical bar, the fitted mean Pc as a line over a
// band of its interval, and the guessing rate dashed.  Points stand at
// assessors 1 to n in the list's order; many shrink to stay points.
// spec: {points: [{pc, lower, upper}], mean, lower, upper, guessing, title,
//        xLabel, yLabel, pointsLabel, meanLabel, chanceLabel, width}
function drawPanel(spec) {
  const width = Math.round(Math.min(640, Math.max(320, spec.width || 640)));
  const height = Math.round(Math.max(280, width * 0.625));
  const m = { left: 64, right: 20, top: 86, bottom: 56 };
  const plotW = width - m.left - m.right;
  const plotH = height - m.top - m.bottom;
  const n = spec.points.length;
  // Pc from 0 to 1 with a little room beyond, so that a proportion of 0 or 1
  // stands clear of the frame.
  const pad = 0.035;
  const x = (i) => m.left + ((i - 0.5) / n) * plotW;
  const y = (p) => m.top + ((1 + pad - p) / (1 + 2 * pad)) * plotH;
  const font = "sans-serif";
  const svg = svgElement("svg", {
    xmlns: SVG_NS,
    viewBox: `0 0 ${width} ${height}`,
    width,
    height,
    role: "img",
    "aria-labelledby": "panel-svg-title",
  });
  svg.appendChild(svgElement("title", { id: "panel-svg-title" }, spec.title));
  svg.appendChild(svgElement("rect", { x: 0, y: 0, width, height, fill: "#ffffff" }));

  const axes = svgElement("g", { class: "axes", stroke: "#444444", "stroke-width": 1, "font-family": font, "font-size": 13 });
  for (let i = 0; i <= 5; ++i) {
    const p = i / 5;
    axes.appendChild(svgElement("line", { x1: m.left, y1: y(p), x2: m.left + plotW, y2: y(p), stroke: "#e4e4e4" }));
    axes.appendChild(svgElement("text", { x: m.left - 8, y: y(p) + 4, "text-anchor": "end", stroke: "none", fill: "#222222" }, p.toFixed(1)));
  }
  // Assessors' numbers: all, or the first and every multiple of a step of
  // 1, 2 or 5 times a power of ten, as many as fit.
  const room = Math.max(2, Math.floor(plotW / 36));
  let step = 1;
  for (let scale = 1; Math.ceil(n / step) > room; scale *= 10) {
    for (const f of [1, 2, 5]) {
      step = f * scale;
      if (Math.ceil(n / step) <= room) break;
    }
  }
  const ticks = [1];
  for (let i = step; i <= n; i += step) if (i > 1 && (step === 1 || i >= 1 + step / 2)) ticks.push(i);
  for (const i of ticks) {
    axes.appendChild(svgElement("text", { class: "assessor-tick", x: x(i), y: m.top + plotH + 18, "text-anchor": "middle", stroke: "none", fill: "#222222" }, String(i)));
  }
  axes.appendChild(svgElement("rect", { x: m.left, y: m.top, width: plotW, height: plotH, fill: "none" }));
  axes.appendChild(svgElement("text", { x: m.left + plotW / 2, y: height - 14, "text-anchor": "middle", stroke: "none", fill: "#222222", "font-size": 15 }, spec.xLabel));
  axes.appendChild(svgElement("text", { x: 18, y: m.top + plotH / 2, "text-anchor": "middle", stroke: "none", fill: "#222222", "font-size": 15, transform: `rotate(-90 18 ${m.top + plotH / 2})` }, spec.yLabel));
  axes.appendChild(svgElement("text", { x: m.left, y: 20, stroke: "none", fill: "#222222", "font-size": 15 }, spec.title));
  svg.appendChild(axes);

  // The band, then the guessing rate, the bars and points, the mean over them.
  svg.appendChild(svgElement("rect", { class: "band", x: m.left, y: y(spec.upper), width: plotW, height: Math.max(0, y(spec.lower) - y(spec.upper)), fill: "#D55E00", "fill-opacity": 0.18 }));
  svg.appendChild(svgElement("line", { class: "chance", x1: m.left, y1: y(spec.guessing), x2: m.left + plotW, y2: y(spec.guessing), stroke: "#0072B2", "stroke-width": 1.2, "stroke-dasharray": "6 4" }));
  const spacing = plotW / n;
  const crowded = spacing < 14;
  const r = crowded ? Math.max(1.2, spacing * 0.4) : 5;
  const g = svgElement("g", { class: "assessors", stroke: "#0072B2", fill: "#0072B2" });
  spec.points.forEach((p, j) => {
    const cx = x(j + 1);
    g.appendChild(svgElement("line", { class: "interval", x1: cx, y1: y(p.lower), x2: cx, y2: y(p.upper), "stroke-width": crowded ? Math.max(0.5, Math.min(2, spacing * 0.3)) : 2 }));
    if (!crowded) {
      for (const b of [p.lower, p.upper]) g.appendChild(svgElement("line", { x1: cx - 5, y1: y(b), x2: cx + 5, y2: y(b), "stroke-width": 2 }));
    }
    g.appendChild(svgElement("circle", { class: "point", cx, cy: y(p.pc), r, stroke: crowded ? "none" : "#ffffff", "stroke-width": 1.2 }));
  });
  svg.appendChild(g);
  svg.appendChild(svgElement("line", { class: "mean", x1: m.left, y1: y(spec.mean), x2: m.left + plotW, y2: y(spec.mean), stroke: "#D55E00", "stroke-width": 2.5 }));

  // The key, a line each under the title: what the points, the band and
  // the dashed line are.
  const key = svgElement("g", { class: "key", "font-family": font, "font-size": 12, fill: "#222222" });
  let ky = 36;
  const entry = (sample, text) => {
    key.appendChild(sample(m.left, ky));
    key.appendChild(svgElement("text", { x: m.left + 28, y: ky + 4 }, text));
    ky += 16;
  };
  entry((at, cy) => svgElement("circle", { cx: at + 10, cy, r: 4.5, fill: "#0072B2" }), spec.pointsLabel);
  entry((at, cy) => {
    const sample = svgElement("g", {});
    sample.appendChild(svgElement("rect", { x: at, y: cy - 5, width: 20, height: 10, fill: "#D55E00", "fill-opacity": 0.35 }));
    sample.appendChild(svgElement("line", { x1: at, y1: cy, x2: at + 20, y2: cy, stroke: "#D55E00", "stroke-width": 2.5 }));
    return sample;
  }, spec.meanLabel);
  entry((at, cy) => svgElement("line", { x1: at, y1: cy, x2: at + 20, y2: cy, stroke: "#0072B2", "stroke-width": 1.2, "stroke-dasharray": "6 4" }), spec.chanceLabel);
  svg.appendChild(key);
  return svg;
}

// The figure as an SVG file.
function figureFile(svg) {
  const text = '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg) + "\n";
  return new Blob([text], { type: "image/svg+xml" });
}
