// Conversions leave no trace: rejected texts change nothing and raise only
// EConvertError, and no conversion leaves floating-point flags, a changed
// rounding mode or errno behind, or traps, whatever the caller's environment.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "model/Errors.h"
#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

using text_test::BitsOf;
using text_test::MakeExtended;
using UNumText::ffGeneral;
using UNumText::FloatToStrF;
using UNumText::StrToFloat;
using UNumText::StrToInt;

// The entry grammars written as regular expressions, independently of the
// hand-written readers.
const std::regex& IntegerGrammar() {
  static const std::regex grammar(
      R"(^ *(?:([+-]?[0-9]+)|(?:\$|[xX]|0[xX])0*([0-9A-Fa-f]+))$)");
  return grammar;
}

std::regex FloatGrammar(char separator) {
  const std::string s = std::string("\\") + separator;
  return std::regex("^ *([+-]?)([0-9]*)(" + s +
                    "([0-9]*))?(?:[eE]([+-]?)0*([0-9]*))? *$");
}

class RandomTexts {
 public:
  explicit RandomTexts(std::uint64_t seed) : random_(seed) {}
  std::string Next() {
    static const std::string kPieces[] = {
        "0",    "1",
        "2",    "5",
        "7",    "9",
        "0",    "4",
        "8",    "3",
        " ",    "+",
        "-",    ".",
        ",",    "e",
        "E",    "x",
        "X",    "$",
        "a",    "F",
        "\t",   "\x80",
        "\xff", std::string(1, '\0'),
        "0x",   "e9",
    };
    std::string text;
    for (unsigned n = Uniform(0, 9); n > 0; --n) {
      text += kPieces[Uniform(0, std::size(kPieces) - 1)];
    }
    return text;
  }
  unsigned Uniform(unsigned low, unsigned high) {
    return std::uniform_int_distribution<unsigned>(low, high)(random_);
  }

 private:
  std::mt19937_64 random_;
};

// Sets a known set of flags before a call and checks that the call left
// exactly that set, errno and the process separator as they were.
class StateCheck {
 public:
  explicit StateCheck(int flags) : flags_(flags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(flags_);
    errno = 4321;
  }
  void Verify(const std::string& context) const {
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), flags_) << context;
    EXPECT_EQ(errno, 4321) << context;
    EXPECT_EQ(UNumText::DecimalSeparator(), separator_) << context;
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << context;
  }

 private:
  int flags_;
  char separator_ = UNumText::DecimalSeparator();
};

TEST(ConversionState, RandomTextsFollowTheGrammarAndLeaveNoTrace) {
  const text_test::FpEnvironmentRestorer restoreEnvironment;
  RandomTexts texts(77);
  const int flagSets[] = {0, FE_INEXACT, FE_ALL_EXCEPT};
  const char separators[] = {'.', ','};
  const std::regex floatGrammars[] = {FloatGrammar('.'), FloatGrammar(',')};

  for (int i = 0; i < 30000 && !HasFailure(); ++i) {
    const std::string text = texts.Next();
    const int flags = flagSets[i % 3];
    const std::string context = "text [" + text + "]";

    {  // Integer entry.
      std::smatch match;
      const bool grammatical = std::regex_match(text, match, IntegerGrammar());
      std::optional<std::int64_t> expected;
      if (grammatical && match[1].matched) {
        const std::int64_t value = std::stoll(match[1].str());
        if (value >= INT32_MIN && value <= INT32_MAX) expected = value;
      } else if (grammatical && match[2].length() <= 8) {
        expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(
            std::stoull(match[2].str(), nullptr, 16)));
      }
      const StateCheck state(flags);
      try {
        const std::int32_t value = StrToInt(text);
        EXPECT_TRUE(expected.has_value()) << context << " accepted";
        if (expected) {
          EXPECT_EQ(value, *expected) << context;
        }
      } catch (const EConvertError& e) {
        EXPECT_FALSE(expected.has_value()) << context << " rejected";
        EXPECT_EQ(std::string(e.what()), text_test::IntegerMessage(text));
      } catch (...) {
        ADD_FAILURE() << context << ": an error other than EConvertError";
      }
      state.Verify(context);
    }

    for (int k = 0; k < 2; ++k) {  // Real entry with either separator.
      std::smatch match;
      const bool grammatical =
          std::regex_match(text, match, floatGrammars[k]) &&
          (match[2].length() > 0 || match[3].matched);
      // Exponents of up to three digits are read whole and cannot overflow
      // with mantissas this short; longer ones are left to the tables.
      const bool decided = !grammatical || match[6].length() <= 3;
      std::string expected;
      if (grammatical) {
        const std::string canonical = match[1].str() + "0" + match[2].str() +
                                      "." + match[4].str() + "e" +
                                      match[5].str() + "0" + match[6].str();
        expected = BitsOf(std::strtold(canonical.c_str(), nullptr));
      }
      const StateCheck state(flags);
      try {
        const Extended value = StrToFloat(text, separators[k]);
        if (decided) {
          EXPECT_TRUE(grammatical) << context << " accepted";
          if (grammatical) {
            EXPECT_EQ(BitsOf(value), expected) << context;
          }
        }
      } catch (const EConvertError& e) {
        if (decided) {
          EXPECT_FALSE(grammatical) << context << " rejected";
        }
        EXPECT_EQ(std::string(e.what()), text_test::FloatMessage(text));
      } catch (...) {
        ADD_FAILURE() << context << ": an error other than EConvertError";
      }
      state.Verify(context);
    }
  }
}

// Texts whose conversion is inexact, underflows or overflows, valid or not.
const char* const kDemandingTexts[] = {
    "0.1",    "1e-4940", "3.6e-4951", "1e-4999",
    "1e4932", "1e4933",  "1e5000",    "1.18973149535723176506e4932",
    "x",      "",        "2.5e-3",    "-1e-4950",
};

std::vector<Extended> DemandingValues() {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  return {
      0.1L,
      2.0L / 3.0L,
      LDBL_MAX,
      -LDBL_MIN,
      LDBL_TRUE_MIN,
      std::numeric_limits<Extended>::infinity(),
      std::numeric_limits<Extended>::quiet_NaN(),
      MakeExtended(false, 0x7FFF, kIntegerBit | 1),  // signalling NaN
      MakeExtended(false, 0x7FFF, 0),                // pseudo-infinity
      MakeExtended(true, 200, 12345),                // unnormal
      MakeExtended(false, 0, kIntegerBit | 7),       // pseudo-denormal
  };
}

TEST(ConversionState, NoFlagIsLeftSetOrCleared) {
  const text_test::FpEnvironmentRestorer restoreEnvironment;
  const std::vector<Extended> values = DemandingValues();
  for (const int flags : {0, FE_ALL_EXCEPT, FE_INVALID | FE_UNDERFLOW}) {
    for (const char* text : kDemandingTexts) {
      const StateCheck state(flags);
      try {
        (void)StrToFloat(text, '.');
      } catch (const EConvertError&) {
      }
      state.Verify(std::string("text [") + text + "]");
    }
    for (const Extended value : values) {
      for (const int precision : {2, 5, 15, 18}) {
        const StateCheck state(flags);
        (void)FloatToStrF(value, ffGeneral, precision, 3, '.');
        state.Verify("value bits " + BitsOf(value));
      }
    }
  }
}

// Callers that unmask exceptions or pick another rounding mode still get
// nearest rounding, no trap, and their environment back.
TEST(ConversionState, CallersEnvironmentIsKeptAndDoesNotMatter) {
  const text_test::FpEnvironmentRestorer restoreEnvironment;
  const std::vector<Extended> values = DemandingValues();
  std::string resultsToNearest;
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(mode);
    feenableexcept(FE_ALL_EXCEPT);
    // Nothing but conversions and string work until the traps are off again.
    std::string results;
    for (const char* text : kDemandingTexts) {
      try {
        results += BitsOf(StrToFloat(text, '.')) + " ";
      } catch (const EConvertError&) {
        results += "rejected ";
      }
    }
    for (const Extended& value : values) {
      results += FloatToStrF(value, ffGeneral, 18, 3, '.') + " ";
    }
    const int enabled = fegetexcept();
    const int roundingMode = std::fegetround();
    fedisableexcept(FE_ALL_EXCEPT);
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);

    SCOPED_TRACE("rounding mode " + std::to_string(mode));
    EXPECT_EQ(enabled, FE_ALL_EXCEPT);
    EXPECT_EQ(roundingMode, mode);
    EXPECT_EQ(flags, 0);
    if (mode == FE_TONEAREST) {
      resultsToNearest = results;
      EXPECT_NE(results.find(BitsOf(0.1L)), std::string::npos) << results;
      EXPECT_NE(results.find(" 0.666666666666666667 "), std::string::npos)
          << results;
    } else {
      EXPECT_EQ(results, resultsToNearest);
    }
  }
}

}  // namespace
