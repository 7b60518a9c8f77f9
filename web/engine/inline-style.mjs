// Writes the page's index.html with its style sheet inside it: one file less
// for the page to wait for before its first frame (a style sheet holds back
// both the drawing and the scripts).  The content security policy then
// allows that one sheet by its SHA-256 rather than the folder's files.
//   node inline-style.mjs index.html style.css out/index.html
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";

const [htmlPath, cssPath, output] = process.argv.slice(2);
const html = readFileSync(htmlPath, "utf8");
const css = readFileSync(cssPath, "utf8");
const link = '<link rel="stylesheet" href="style.css">';
const policy = "style-src 'self'";
for (const [text, what] of [[link, "the style sheet's link"], [policy, "the style sheets' policy"]]) {
  if (html.split(text).length !== 2) throw new Error(`${htmlPath} should hold ${what} (${text}) once`);
}
const hash = createHash("sha256").update(css, "utf8").digest("base64");
writeFileSync(output, html.replace(policy, `style-src 'sha256-${hash}'`).replace(link, `<style>${css}</style>`));
