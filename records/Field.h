// A result's description: each field once, with its name, type, meaning and
// when it is shown, and how to read it from (and write it into) the C++
// result.  Every surface derives its view of a result from here: the
// command line's columns and their help, the Python record types, NumPy
// dtypes and type stubs, R's data-frame columns and the web page's fields.
// A name means one thing on every surface, so a field is named once, here.
//
// How to describe a new result (a struct of numbers in stats/ or beside it):
//   1. Write records/<Name>Record.h: an `inline constexpr Field<Result>
//      k<Name>Fields[]` listing the fields in the order the surfaces show
//      them, and `inline constexpr Description<Result> k<Name>Record{"Name",
//      "what one result is", k<Name>Fields}`.  Copy EstimateRecord.h.
//   2. Add the description to AllRecords() in records/Records.h: the Python
//      module then has the record type mafc.<Name> (a NamedTuple for one
//      result, a NumPy record array with the same attributes for many), the
//      type stubs list it, and tests/records holds every surface against it.
//   3. On each surface that shows the result, walk the description instead
//      of naming fields: RecordColumns (cli/RecordCells.h) for the command
//      line, RecordArray / RecordTuple (python/src/Records.h) for Python,
//      RecordColumns (r/src/Records.h) for R, RecordValues (web binding)
//      and the field names for the web page.
//
// How to add a field to a result: add its member to the struct, then one
// line to its k<Name>Fields.  Every surface shows it from then on (the
// command line only when its `When` holds for the request).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mafc::records {

enum class Type { Integer, Real };

// When a field is shown.  Surfaces with fixed shapes (the Python record types,
// the web page's fields) hold every field, NaN where it is not computed;
// those that show only what was asked for (the command line's columns, R's
// data frames) leave a field out unless its condition holds.
enum class When {
  Always,
  Tested,      // a task or a test was asked for (--task, --test, --dprime0, --pd0, --statistic)
  Asymptotic,  // the test's statistic is the likelihood root, the score or the Wald one
};

// What a field is: computed, or one of the request's inputs, which the
// command line and R echo as they were given.
enum class Role { Output, Input };

// The sentence saying when a field of that condition is shown.
constexpr std::string_view WhenText(When when) {
  switch (when) {
    case When::Always: return "always";
    case When::Tested: return "when a task or a test is asked for";
    case When::Asymptotic: return "when the statistic is likelihood, score or wald";
  }
  return "";
}

// The condition's one-word name, as R and the tests list it.
constexpr std::string_view WhenKey(When when) {
  switch (when) {
    case When::Always: return "always";
    case When::Tested: return "tested";
    case When::Asymptotic: return "asymptotic";
  }
  return "";
}

constexpr std::string_view TypeName(Type type) {
  return type == Type::Integer ? "integer" : "real";
}

// One field of the result R.
template <class R>
struct Field {
  constexpr Field(std::string_view n, double R::*member, std::string_view m,
                  When w = When::Always, Role r = Role::Output)
      : name(n), type(Type::Real), meaning(m), when(w), role(r), real(member) {}
  constexpr Field(std::string_view n, std::int64_t R::*member, std::string_view m,
                  When w = When::Always, Role r = Role::Output)
      : name(n), type(Type::Integer), meaning(m), when(w), role(r), integer(member) {}

  std::string_view name;     // the column, attribute and field name on every surface
  Type type;
  std::string_view meaning;  // one or two sentences, as the command line's help shows them
  When when;
  Role role;
  double R::*real = nullptr;
  std::int64_t R::*integer = nullptr;

  // The value as a double: integers are counts and K, far below 2^53.
  double Number(const R& result) const {
    return type == Type::Real ? result.*real : static_cast<double>(result.*integer);
  }
  std::int64_t Integer(const R& result) const { return result.*integer; }
  // What a result that could not be computed holds: NaN, and -1 in an
  // integer field.
  void SetMissing(R& result) const {
    if (type == Type::Real) {
      result.*real = std::numeric_limits<double>::quiet_NaN();
    } else {
      result.*integer = -1;
    }
  }
};

// A result held inside another, after its fields: one (the common estimate
// of a comparison) or one per item (each group's estimate).  The surfaces
// show it as a record of its own (Python), a data frame (R) or rows (the
// command line).  A part that is no result (the names that label a part's
// rows, a fit's notes) has no record and gives its Python type instead.
struct Part {
  std::string_view name;
  std::string_view record;  // the description of the part's results; "" for a value
  bool many;                // one per item, not one
  std::string_view meaning;
  std::string_view type = {};  // a value's Python type: "list[str]"
};

// A result type: its name on the surfaces that name types (mafc.Estimate in
// Python), what one result is, its fields in order, and the results it
// holds.
template <class R>
struct Description {
  std::string_view name;
  std::string_view meaning;
  std::span<const Field<R>> fields;
  std::span<const Part> parts = {};

  // The result with every field missing.
  R Missing() const {
    R result{};
    for (const Field<R>& f : fields) f.SetMissing(result);
    return result;
  }
};

// A field without its result type, for surfaces that list the descriptions
// (the Python module's record types and stubs, the tests).
struct FieldInfo {
  std::string_view name;
  Type type;
  std::string_view meaning;
  When when;
  Role role;
};

struct RecordInfo {
  std::string_view name;
  std::string_view meaning;
  std::vector<FieldInfo> fields;
  std::span<const Part> parts;
};

template <class R>
RecordInfo Info(const Description<R>& d) {
  RecordInfo info{d.name, d.meaning, {}, d.parts};
  for (const Field<R>& f : d.fields) info.fields.push_back({f.name, f.type, f.meaning, f.when, f.role});
  return info;
}

// Whether a field is shown for a request in which the conditions `shown`
// hold (Always always does).
struct Shown {
  bool tested = false;
  bool asymptotic = false;
  constexpr bool operator()(When when) const {
    return when == When::Always || (when == When::Tested && tested) ||
           (when == When::Asymptotic && asymptotic);
  }
};

}  // namespace mafc::records
