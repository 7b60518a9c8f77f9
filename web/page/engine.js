// How the page calls the engine's two modules: the conversions'
// (createMafcConversions, its bytes MAFC_CONVERSIONS_WASM), small, compiled at
// once for the first results; the full one with the statistics
// (createMafcEngine and MAFC_ENGINE_WASM, the promise of its bytes, from
// mafc-engine-wasm.js), loaded after them.  Calls run on the main thread for everything that answers
// within a keystroke, and in a worker for the search of the number of trials,
// which can take longer.  Each call gives either {values} (a described
// result's fields by name, or a conversion's list) or {error, field}: the
// library's sentence and the input it is about.
"use strict";

// The binding's functions and the types of their arguments, for ccall.
// Tasks and choices (interval, correction, test, null scale, statistic) go
// by their names, as on the command line.
const ENGINE_SIGNATURES = {
  mafc_pc: ["string", "string", "string"],
  mafc_dprime: ["string", "string", "string", "number"],
  mafc_estimate: ["string", "string", "string", "string", "string", "string", "string", "string", "string", "string", "string"],
  mafc_replicated: ["string", "string", "string", "string", "string"],
  mafc_assessor_proportions: ["string", "string"],
  mafc_power: ["string", "string", "string", "string", "string", "string", "string", "string"],
  mafc_trials: ["string", "string", "string", "string", "string", "string", "string", "string"],
  mafc_curve: ["string", "string", "number", "number", "number"],
};

// A failure: the library's sentence, the input it is about, and its kind,
// reason and named values, from which the page says it in Japanese.
function callEngine(engine, name, args) {
  const status = engine.ccall(name, "number", ENGINE_SIGNATURES[name], args);
  if (status !== 0) {
    const values = {};
    for (let i = 0; i < engine._mafc_error_value_count(); ++i) {
      values[engine.UTF8ToString(engine._mafc_error_value_name(i))] = engine.UTF8ToString(engine._mafc_error_value(i));
    }
    return {
      error: engine.UTF8ToString(engine._mafc_error()),
      field: engine.UTF8ToString(engine._mafc_error_field()),
      kind: engine.UTF8ToString(engine._mafc_error_kind()),
      reason: engine.UTF8ToString(engine._mafc_error_reason()),
      values,
    };
  }
  // A described result (an estimate, a power...) comes as its fields by
  // name, those of the command line's columns; a conversion as a list.
  const values = [];
  const named = {};
  let described = false;
  const count = engine._mafc_value_count();
  for (let i = 0; i < count; ++i) {
    values.push(engine._mafc_value(i));
    const name = engine.UTF8ToString(engine._mafc_value_name(i));
    if (name !== "") {
      named[name] = values[i];
      described = true;
    }
  }
  return { values: described ? named : values };
}

// A number as the command line writes it, with `digits` (1 to 17)
// significant digits.
function formatNumber(engine, value, digits) {
  return engine.UTF8ToString(engine._mafc_format(value, digits));
}

// The names of one of the library's choices ("interval", "test", ...), in the
// order the command line lists them.
function engineChoiceNames(engine, what) {
  const names = engine.ccall("mafc_choice_names", "string", ["string"], [what]);
  return names === "" ? [] : names.split(",");
}

function engineTasks(engine) {
  const tasks = [];
  for (let i = 0; i < engine._mafc_task_count(); ++i) {
    tasks.push({
      id: engine.UTF8ToString(engine._mafc_task_id(i)),
      label: engine.UTF8ToString(engine._mafc_task_label(i)),
      hasK: engine._mafc_task_has_k(i) === 1,
      fromZero: engine._mafc_task_from_zero(i) === 1,
    });
  }
  return tasks;
}

// An engine instance on a compiled module: emscripten's factory (`create`),
// told to instantiate that module instead of looking for a .wasm file.
function instantiateEngine(create, module) {
  return create({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}

// The same at once, from the module's bytes: compiled and instantiated on the
// spot (the browser compiles a function when it is first called), so that the
// first results are written before the page's first frame rather than after
// a round of waiting for the browser's threads.
function instantiateEngineNow(create, bytes) {
  const module = new WebAssembly.Module(bytes);
  let engine = null;
  create({
    instantiateWasm(imports, receive) {
      receive(new WebAssembly.Instance(module, imports), module);
      return {};
    },
    onRuntimeInitialized() {
      engine = this;
    },
  });
  if (!engine) throw new Error("The engine did not start.");
  return engine;
}

// The worker's own code: the first message brings the compiled module; its
// engine then answers {id, name, args} with {id, values} or {id, error,
// field}, in order.
function engineWorkerMain() {
  let engine = null;
  const waiting = [];
  const answer = (message) =>
    postMessage(Object.assign({ id: message.id }, callEngine(engine, message.name, message.args)));
  onmessage = (event) => {
    if (event.data.module) {
      instantiateEngine(createMafcEngine, event.data.module).then((instance) => {
        engine = instance;
        waiting.splice(0).forEach(answer);
      });
    } else if (engine) {
      answer(event.data);
    } else {
      waiting.push(event.data);
    }
  };
}

// A worker running the engine the page has compiled.  A page opened from a
// file may not start a worker from a file, but it may from a blob: the blob
// holds the engine's JavaScript (the text of its factory, which reads one
// variable of the script around it, _scriptDir, that a blob has no use for),
// the calling code above and the worker's loop; the compiled module follows
// as a message.  Returns null where workers cannot be made; the page then
// searches on its main thread.
function startEngineWorker(module) {
  try {
    const source = [
      "var _scriptDir = undefined;",
      "var createMafcEngine = " + createMafcEngine.toString() + ";",
      "const ENGINE_SIGNATURES = " + JSON.stringify(ENGINE_SIGNATURES) + ";",
      callEngine.toString(),
      instantiateEngine.toString(),
      "(" + engineWorkerMain.toString() + ")();",
    ].join("\n");
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const worker = new Worker(url);
    worker.postMessage({ module });
    return worker;
  } catch (e) {
    return null;
  }
}
