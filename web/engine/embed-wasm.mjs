// Writes a module's factory and its WebAssembly as one script: a page opened
// from a file may load a script, but Chromium does not let it fetch a .wasm
// file beside it, so the bytes come in base64.  The script defines the
// factory emscripten wrote and VARIABLE, the module's bytes, decoded once
// (by the browser's own decoder where it has one); the page compiles them.
//   node embed-wasm.mjs VARIABLE mafc-engine.js mafc-engine.wasm mafc-engine-wasm.js
import { readFileSync, writeFileSync } from "node:fs";

const [variable, factory, input, output] = process.argv.slice(2);
const bytes = readFileSync(input);
writeFileSync(
  output,
  readFileSync(factory, "utf8") +
    `\n// The module's WebAssembly, ${bytes.length} bytes in base64 (made by web/engine/embed-wasm.mjs).\n` +
    `var ${variable} = (function (text) {\n` +
    `  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);\n` +
    `  const binary = atob(text);\n` +
    `  const bytes = new Uint8Array(binary.length);\n` +
    `  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);\n` +
    `  return bytes;\n` +
    `})("${bytes.toString("base64")}");\n`,
);
