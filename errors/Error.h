// The one error type of the libraries and of every surface above them.  An
// Error has a kind (what sort of failure it is), a sentence ready to show a
// user, a short reason naming the sentence's shape, and the values it is
// about as named fields.  The surfaces decide what to do from the kind alone:
// the command line's exit status, Python's ValueError or RuntimeError and
// errors="nan", R's conditions and errors = "na", the web page's field and
// its Japanese sentence (built from the reason and the fields, never parsed
// out of the English).
//
// Raising one:
//
//   throw mafc::Error(mafc::ErrorKind::OutOfRange, "K = 1 is below 2; ...",
//                     "k_below", {{"k", "1"}, {"min", "2"}});
//
// Pick the kind by what the caller can do about it: BadInput and OutOfRange
// are the user's to mend, NoConvergence is the method's failure, LimitReached
// a bound of what is handled, Usage a request that cannot be carried out as
// given.  The sentence is the English the user reads; keep it a whole
// sentence that names the value (through mafc::Echo when it may come from a
// file).  The reason and the fields are for the surfaces that say it in
// another language: the reason is one of errors/Reasons.h (a name not listed
// there does not compile), and the fields are the values that list names.
// Catch mafc::Error and look at Kind(), never at a class.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <mafc/errors/Reasons.h>

namespace mafc {

enum class ErrorKind {
  BadInput,       // a text that is not a number, an unknown name, a malformed cell
  OutOfRange,     // a value outside what the computation takes (K = 1, Pc = 1.5, C > N)
  NoConvergence,  // a numerical method ran out of steps before its tolerance
  LimitReached,   // beyond what is handled (10^7 trials, 2^53) or searched (no N reaches the power)
  Usage,          // the request itself is wrong (an option missing or given twice)
};

// "bad_input", "out_of_range", "no_convergence", "limit_reached", "usage":
// the names Python's exceptions, R's conditions and the web page carry.
constexpr std::string_view ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::BadInput: return "bad_input";
    case ErrorKind::OutOfRange: return "out_of_range";
    case ErrorKind::NoConvergence: return "no_convergence";
    case ErrorKind::LimitReached: return "limit_reached";
    case ErrorKind::Usage: return "usage";
  }
  return "bad_input";
}

struct ErrorField {
  std::string name;
  std::string value;
};

class Error : public std::exception {
 public:
  Error(ErrorKind kind, std::string sentence, ErrorReason reason = {},
        std::vector<ErrorField> fields = {})
      : kind_(kind), sentence_(std::move(sentence)), reason_(reason.Name()),
        fields_(std::move(fields)) {}

  ErrorKind Kind() const noexcept { return kind_; }
  // The whole sentence; what() ends at its first NUL byte, this does not.
  const std::string& Message() const noexcept { return sentence_; }
  const char* what() const noexcept override { return sentence_.c_str(); }
  // The sentence's shape ("k_below"), empty where no other language has it.
  const std::string& Reason() const noexcept { return reason_; }
  const std::vector<ErrorField>& Fields() const noexcept { return fields_; }
  // The field's value, or "" when the error has none of that name.
  std::string_view Field(std::string_view name) const noexcept {
    for (const ErrorField& f : fields_)
      if (f.name == name) return f.value;
    return {};
  }

  // The same error as another kind, for a caller that knows better what it
  // means to its own request (a K the task refused, as bad input).
  Error WithKind(ErrorKind kind) const {
    Error e = *this;
    e.kind_ = kind;
    return e;
  }

  // The same error with its sentence prefixed ("Group 2: "), for a caller
  // that knows which part of a request it was about.
  Error Prefixed(std::string_view prefix) const {
    Error e = *this;
    e.sentence_.insert(0, prefix);
    return e;
  }

 private:
  ErrorKind kind_;
  std::string sentence_;
  std::string reason_;
  std::vector<ErrorField> fields_;
};

}  // namespace mafc
