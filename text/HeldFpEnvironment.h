// Runs a conversion in a private floating-point environment.
//
// Entry and display are called between steps of the model, which reads the
// sticky exception flags afterwards; a conversion must neither trap nor leave
// a flag behind, and must round to nearest whatever mode the caller chose.
#pragma once

#include <cfenv>

namespace UNumText::detail {

class HeldFpEnvironment {
 public:
  // Saves the caller's environment, clears the flags, masks every exception
  // and selects round to nearest.
  HeldFpEnvironment() noexcept {
    std::feholdexcept(&saved_);
    std::fesetround(FE_TONEAREST);
  }
  // Puts back the caller's environment exactly, flags included.
  ~HeldFpEnvironment() { std::fesetenv(&saved_); }

  HeldFpEnvironment(const HeldFpEnvironment&) = delete;
  HeldFpEnvironment& operator=(const HeldFpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace UNumText::detail
