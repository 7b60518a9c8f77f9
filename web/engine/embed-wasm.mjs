// Writes a module's factory and its WebAssembly as one script: a page opened
// from a file may load a script, but Chromium does not let it fetch a .wasm
// file beside it, so the bytes come in base64.  The script defines the
// factory emscripten wrote and VARIABLE, the module's bytes, decoded once
// (by the browser's own decoder where it has one); the page compiles them.
// With --deflate the bytes are compressed (about a third of the size) and
// VARIABLE is the promise of the bytes, which the browser inflates on its own
// threads: for a module the page does not need at once.
//   node embed-wasm.mjs [--deflate] VARIABLE mafc-engine.js mafc-engine.wasm mafc-engine-wasm.js
import { readFileSync, writeFileSync } from "node:fs";
import { deflateRawSync } from "node:zlib";

const args = process.argv.slice(2);
const deflate = args[0] === "--deflate";
const [variable, factory, input, output] = deflate ? args.slice(1) : args;
const bytes = readFileSync(input);
const stored = deflate ? deflateRawSync(bytes, { level: 9 }) : bytes;
const decoded =
  `(function (text) {\n` +
  `  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);\n` +
  `  const binary = atob(text);\n` +
  `  const bytes = new Uint8Array(binary.length);\n` +
  `  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);\n` +
  `  return bytes;\n` +
  `})("${stored.toString("base64")}")`;
writeFileSync(
  output,
  readFileSync(factory, "utf8") +
    `\n// The module's WebAssembly, ${bytes.length} bytes` +
    (deflate ? `, ${stored.length} deflated,` : "") +
    ` in base64 (made by web/engine/embed-wasm.mjs).\n` +
    (deflate
      ? `var ${variable} = new Response(new Blob([${decoded}]).stream().pipeThrough(new DecompressionStream("deflate-raw"))).arrayBuffer();\n`
      : `var ${variable} = ${decoded};\n`),
);
