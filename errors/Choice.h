// One table per choice a user makes by name (a task, a statistic, a test, an
// interval, a correction, a rates model, an output format, a model): its
// names in the order help texts list them, each with its value and a line of
// help, and the one sentence for a name that is none of them.  The command
// line's options (CLI11), Python's keyword arguments, R's arguments and the
// web page's selects all read the same table, so that a name means one thing
// everywhere and an unknown one gets the same sentence everywhere, with the
// name escaped by Echo (it may come from a file and hold anything).
//
// A choice whose enum and table are one list (the shared ones: test,
// statistic, interval, correction, power statistic) is written once as
//
//   #define MAFC_TEST_STATISTICS(X)
//     X(TestStatistic, Exact, "exact", "the exact binomial tail") ...
//   (one X per line, each line but the last ending in a backslash)
//   enum class TestStatistic { MAFC_TEST_STATISTICS(MAFC_CHOICE_ENUM) };
//
// and its table as Choice<TestStatistic>("statistic",
// {MAFC_TEST_STATISTICS(MAFC_CHOICE_VALUE)}), so that adding a value is one
// line in that list (and the code that does what it names); every surface,
// help text, completion, the Python stubs and the web page's menus pick it
// up from there.  Other choices keep their table next to the enum it maps
// to.  Adding a new choice is one table: a Choice<T> with its `what`
// ("statistic") and values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <mafc/errors/Echo.h>
#include <mafc/errors/Error.h>

namespace mafc {

// The two expansions of a choice's list X(Type, enumerator, "name", "help").
#define MAFC_CHOICE_ENUM(type, value, name, help) value,
#define MAFC_CHOICE_VALUE(type, value, name, help) {name, type::value, help},

template <class T>
struct ChoiceValue {
  std::string_view name;
  T value;
  std::string_view help;
};

// How an unknown name's sentence lists the names: "the tasks are a, b, c"
// (`plural` "tasks", no "and") or "the choices are a, b and c".
struct ChoiceWording {
  std::string_view plural = "choices";
  bool andBeforeLast = true;
};

// "Unknown <what> "<name, escaped>"; the <plural> are <names>."
inline std::string UnknownNameSentence(std::string_view what, std::string_view name,
                                       const std::vector<std::string_view>& names,
                                       ChoiceWording wording = {}) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += wording.andBeforeLast && i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return "Unknown " + std::string(what) + " \"" + Echo(name) + "\"; the " +
         std::string(wording.plural) + " are " + list + ".";
}

// A choice's names without their values: what a surface that passes names
// on (R, the web page) checks a name against.
class ChoiceNames {
 public:
  ChoiceNames(std::string_view what, std::vector<std::string_view> names, ChoiceWording wording)
      : what_(what), names_(std::move(names)), wording_(wording) {}

  // What is chosen, as sentences name it ("statistic", "rates model").
  std::string_view What() const { return what_; }
  const std::vector<std::string_view>& Names() const { return names_; }
  bool Has(std::string_view name) const {
    for (std::string_view n : names_)
      if (n == name) return true;
    return false;
  }
  // "a, b, c", as the unknown name's fields list them.
  std::string NameList() const {
    std::string list;
    for (std::string_view n : names_) list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
  }
  std::string UnknownSentence(std::string_view name) const {
    return UnknownNameSentence(what_, name, names_, wording_);
  }
  // The error for a name that is none of them: kind BadInput, reason
  // "unknown_name", fields what, name (escaped) and names.
  Error Unknown(std::string_view name) const {
    return Error(ErrorKind::BadInput, UnknownSentence(name), "unknown_name",
                 {{"what", std::string(what_)}, {"name", Echo(name)}, {"names", NameList()}});
  }

 private:
  std::string_view what_;
  std::vector<std::string_view> names_;
  ChoiceWording wording_;
};

template <class T>
class Choice : public ChoiceNames {
 public:
  Choice(std::string_view what, std::vector<ChoiceValue<T>> values, ChoiceWording wording = {})
      : ChoiceNames(what, NamesOf(values), wording), values_(std::move(values)) {}

  const std::vector<ChoiceValue<T>>& Values() const { return values_; }

  // The entry of that name (exact, case and blanks included), or nullptr.
  const ChoiceValue<T>* Find(std::string_view name) const {
    for (const ChoiceValue<T>& v : values_)
      if (v.name == name) return &v;
    return nullptr;
  }
  // The value of that name; an unknown name is an Error of kind BadInput
  // with UnknownSentence's sentence.
  const T& Named(std::string_view name) const {
    if (const ChoiceValue<T>* v = Find(name)) return v->value;
    throw Unknown(name);
  }
  // The name of a value ("" for one not in the table).
  std::string_view NameOf(const T& value) const {
    for (const ChoiceValue<T>& v : values_)
      if (v.value == value) return v.name;
    return {};
  }

 private:
  static std::vector<std::string_view> NamesOf(const std::vector<ChoiceValue<T>>& values) {
    std::vector<std::string_view> names;
    for (const ChoiceValue<T>& v : values) names.push_back(v.name);
    return names;
  }
  std::vector<ChoiceValue<T>> values_;
};

}  // namespace mafc
