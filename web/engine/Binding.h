// What the web page's two doors into the library share: the conversions'
// (Binding.cpp, all the page needs for its first results, compiled alone into
// a small module that loads first) and the statistics' (StatisticsBinding.cpp,
// in the full module with the conversions).  Each exported call reads its
// fields with the library's own readers inside Run, which leaves either the
// results in `values` or the library's sentence with the field it is about.
// No exception crosses into JavaScript: a C++ exception unwinding through a
// JavaScript frame would lose its sentence.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "errors/Error.h"
#include "records/Field.h"
#include "tasks/Task.h"

namespace web {

// The results of the last call.  One call at a time per module instance (the
// page and its worker each have their own).
extern std::vector<double> values;
// Their names when the call answers with a described result (records/): the
// page reads the fields by the names every other surface uses.
extern std::vector<std::string_view> valueNames;

// A described result as the call's values: every field, by its name.
template <class R>
void Answer(const mafc::records::Description<R>& d, const R& result) {
  values.clear();
  valueNames.clear();
  for (const auto& f : d.fields) {
    values.push_back(f.Number(result));
    valueNames.push_back(f.name);
  }
}

// The field a failure is shown beside: set before each read, and to the
// field the computation is chiefly about before the library is called.
void Reading(const char* name);

double ReadReal(const char* name, const char* text, const char* what);
std::int64_t ReadCount(const char* name, const char* text, const char* what);
// The task of that name; an unknown one is the task table's sentence.
const mafc::tasks::Task& TaskNamed(const char* name);
// K for a task that takes it, none for the others.
mafc::tasks::KOption ReadTaskK(const mafc::tasks::Task& t, const char* text);

// Run's two ends: before the call, nothing left from the last one; after a
// failure, the error (its sentence, kind, reason and fields) and the field
// being read.
void StartCall();
void Failed(const mafc::Error& error);

// Runs one request: 0 with `values` filled, 1 with a sentence.
template <class Body>
int Run(Body body) {
  StartCall();
  try {
    body();
    return 0;
  } catch (const mafc::Error& e) {
    Failed(e);
  } catch (const std::exception& e) {
    // Nothing but mafc::Error is expected: the computation failed.
    Failed(mafc::Error(mafc::ErrorKind::NoConvergence, e.what(), "failed", {{"detail", e.what()}}));
  } catch (...) {
    Failed(mafc::Error(mafc::ErrorKind::NoConvergence,
                       "The calculation failed for an unknown reason.", "unknown"));
  }
  return 1;
}

}  // namespace web
