// The web page's door into the precise engine: the task list, the
// conversions between d' and Pc, the figure's curve and the command line's
// number writer, as plain C functions that JavaScript calls with the texts of
// the page's fields.  Each reads its fields with the library's own readers,
// calls the library, and leaves either the results (mafc_value) or the
// library's sentence together with the field it belongs to (mafc_error,
// mafc_error_field).  This file alone makes the small module the page's
// first results come from; StatisticsBinding.cpp adds the statistics in the
// full module (Binding.h: what the two share).
//
// Tasks are passed by name and looked up in the task library's table; the
// page lists whatever is there (Tasks.h), and every section takes any task.  Numbers go back
// to the page as doubles and are written by the command line's own writer
// (mafc_format).
#include "web/engine/Binding.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "convert/NumberText.h"
#include "input/TaskK.h"
#include "precise/Precise.h"
#include "stats/Checks.h"
#include "stats/Estimate.h"
#include "tasks/Task.h"
#include "web/engine/Tasks.h"
#include "input/Counts.h"
#include "input/Reals.h"

namespace web {

std::vector<double> values;
std::vector<std::string_view> valueNames;

namespace {

std::string errorSentence;
std::string errorField;
std::string errorKind;
std::string errorReason;
std::vector<mafc::ErrorField> errorFields;
std::string field;  // the field being read or computed from


}  // namespace

void Reading(const char* name) { field = name; }

double ReadReal(const char* name, const char* text, const char* what) {
  Reading(name);
  return mafc::input::ParseReal(text, what);
}

std::int64_t ReadCount(const char* name, const char* text, const char* what) {
  Reading(name);
  return mafc::input::ParseCount(text, what);
}

const mafc::tasks::Task& TaskNamed(const char* name) {
  Reading("task");
  return mafc::tasks::FindTask(name);
}

mafc::tasks::KOption ReadTaskK(const mafc::tasks::Task& t, const char* text) {
  // The page hides K for a task without it: what its field holds is not read.
  if (!t.TakesK()) return std::nullopt;
  Reading("k");
  return mafc::input::ReadTaskK(t, text);
}

void StartCall() {
  values.clear();
  valueNames.clear();
  errorSentence.clear();
  errorField.clear();
  errorKind.clear();
  errorReason.clear();
  errorFields.clear();
  field.clear();
}

void Failed(const mafc::Error& error) {
  errorSentence = error.Message();
  errorKind = mafc::ErrorKindName(error.Kind());
  errorReason = error.Reason();
  errorFields = error.Fields();
  errorField = field;
  values.clear();
}

}  // namespace web

using namespace web;

extern "C" {

// The tasks the page offers, by index: an identifier, the label shown,
// whether the task has a number of alternatives K and its d' support.
EMSCRIPTEN_KEEPALIVE int mafc_task_count() { return static_cast<int>(web::Tasks().size()); }
EMSCRIPTEN_KEEPALIVE const char* mafc_task_id(int i) {
  static std::string name;
  name = web::Tasks()[static_cast<std::size_t>(i)]->Name();
  return name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* mafc_task_label(int i) {
  static std::string label;
  label = web::Tasks()[static_cast<std::size_t>(i)]->Label();
  return label.c_str();
}
EMSCRIPTEN_KEEPALIVE int mafc_task_has_k(int i) {
  return web::Tasks()[static_cast<std::size_t>(i)]->TakesK() ? 1 : 0;
}
// 1 for a task whose d' is drawn from 0 (symmetric in d'), 0 for all reals.
EMSCRIPTEN_KEEPALIVE int mafc_task_from_zero(int i) {
  return web::Tasks()[static_cast<std::size_t>(i)]->Support() ==
                 mafc::tasks::DPrimeSupport::NonNegative
             ? 1
             : 0;
}

EMSCRIPTEN_KEEPALIVE int mafc_value_count() { return static_cast<int>(values.size()); }
EMSCRIPTEN_KEEPALIVE double mafc_value(int i) { return values[static_cast<std::size_t>(i)]; }
// The value's name when the call answered a described result, "" otherwise.
EMSCRIPTEN_KEEPALIVE const char* mafc_value_name(int i) {
  const auto at = static_cast<std::size_t>(i);
  return at < valueNames.size() ? valueNames[at].data() : "";
}
EMSCRIPTEN_KEEPALIVE const char* mafc_error() { return errorSentence.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* mafc_error_field() { return errorField.c_str(); }
// The failure's kind ("bad_input", ...), reason and named values, from which
// the page says it in another language.
EMSCRIPTEN_KEEPALIVE const char* mafc_error_kind() { return errorKind.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* mafc_error_reason() { return errorReason.c_str(); }
EMSCRIPTEN_KEEPALIVE int mafc_error_value_count() { return static_cast<int>(errorFields.size()); }
EMSCRIPTEN_KEEPALIVE const char* mafc_error_value_name(int i) {
  return errorFields[static_cast<std::size_t>(i)].name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* mafc_error_value(int i) {
  return errorFields[static_cast<std::size_t>(i)].value.c_str();
}

// Every reason a failure can carry, one a line: its name, a tab and its
// field names (errors/Reasons.h), for the test that holds the page's
// Japanese sentences against them.
EMSCRIPTEN_KEEPALIVE const char* mafc_error_reasons() {
  static const std::string list = [] {
    std::string text;
    for (const mafc::ReasonEntry& r : mafc::kReasons)
      text += std::string(r.name) + "\t" + std::string(r.fields) + "\n";
    return text;
  }();
  return list.c_str();
}

// Pc, 1 − Pc, ∂Pc/∂d'.
EMSCRIPTEN_KEEPALIVE int mafc_pc(const char* task, const char* kText, const char* dprimeText) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double d = ReadReal("dprime", dprimeText, "d' value");
    const mafc::precise::PcValue v = t.Evaluate(d, k);
    values = {v.pc, v.errorRate, v.slope};
  });
}

// d' from Pc, or from 1 − Pc when `fromErrorRate` is set.
EMSCRIPTEN_KEEPALIVE int mafc_dprime(const char* task, const char* kText, const char* valueText,
                                     int fromErrorRate) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    const double p = ReadReal("pc", valueText, fromErrorRate ? "error rate value" : "Pc value");
    values = {fromErrorRate ? t.DPrimeFromErrorRate(p, k) : t.DPrime(p, k)};
  });
}

// `value` as the command line writes it with `digits` significant digits.
EMSCRIPTEN_KEEPALIVE const char* mafc_format(double value, int digits) {
  static std::string text;
  text = mafc::convert::FormatDouble(value, digits);
  return text.c_str();
}

// Pc at `count` evenly spaced d' from `from` to `to`, for the figure.
EMSCRIPTEN_KEEPALIVE int mafc_curve(const char* task, const char* kText, double from, double to,
                                    int count) {
  return Run([&] {
    const mafc::tasks::Task& t = TaskNamed(task);
    const mafc::tasks::KOption k = ReadTaskK(t, kText);
    Reading("figure");
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double d = count > 1 ? from + (to - from) * i / (count - 1) : from;
      values.push_back(t.Evaluate(d, k).pc);
    }
  });
}

}  // extern "C"
