// The process decimal separator and how it is read from the environment's
// numeric locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/text/TextTestSupport.h"
#include "text/UNumText.h"

namespace {

namespace fs = std::filesystem;
using UNumText::DecimalSeparator;
using UNumText::ReadDecimalSeparator;
using UNumText::SetDecimalSeparator;

TEST(DecimalSeparator, StartsAsPointAndKeepsWhatIsSet) {
  EXPECT_EQ(DecimalSeparator(), '.');
  const text_test::SeparatorRestorer restorer;
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
}

// Sets locale variables for one test and puts the previous ones back.
class EnvironmentVariables {
 public:
  ~EnvironmentVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Remember(name);
    unsetenv(name.c_str());
  }

 private:
  void Remember(const std::string& name) {
    for (const auto& entry : saved_) {
      if (entry.first == name) return;
    }
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value)
                                    : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Small locales compiled for the test into a directory of its own (the
// machine may have none with a comma), found through LOCPATH.
class ReadDecimalSeparatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern =
        (fs::temp_directory_path() / "mafc-text-locales-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = new fs::path(pattern);
    CompileLocale("comma", "<U002C>", "ANSI_X3.4-1968", "xx_XX");
    CompileLocale("arabic", "<U066B>", "UTF-8", "yy_YY.UTF-8");
  }
  static void TearDownTestSuite() {
    if (directory_ != nullptr) {
      std::error_code ignored;
      fs::remove_all(*directory_, ignored);
      delete directory_;
      directory_ = nullptr;
    }
  }

  // Only the numeric category matters; the others are left undefined.
  static void CompileLocale(const std::string& source,
                            const std::string& decimalPoint,
                            const std::string& charmap,
                            const std::string& name) {
    const fs::path definition = *directory_ / (source + ".def");
    std::ofstream(definition) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                              << "LC_NUMERIC\ndecimal_point \"" << decimalPoint
                              << "\"\nthousands_sep \"\"\ngrouping -1\n"
                              << "END LC_NUMERIC\n";
    const std::string command = "localedef -c -i '" + definition.string() +
                                "' -f " + charmap + " '" +
                                (*directory_ / name).string() +
                                "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
  }

  static bool HasLocale(const std::string& name) {
    return directory_ != nullptr &&
           fs::exists(*directory_ / name / "LC_NUMERIC");
  }

  // Names the locale in one of the variables that decide the numeric
  // category and clears the other two.
  void UseLocale(const std::string& name,
                 const std::string& variable = "LC_ALL") {
    if (directory_ != nullptr) {
      environment_.Set("LOCPATH", directory_->string());
    }
    for (const char* other : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
      environment_.Unset(other);
    }
    environment_.Set(variable, name);
  }

  static fs::path* directory_;
  EnvironmentVariables environment_;
  text_test::SeparatorRestorer restorer_;
};

fs::path* ReadDecimalSeparatorTest::directory_ = nullptr;

TEST_F(ReadDecimalSeparatorTest, CommaLocaleGivesComma) {
  if (!HasLocale("xx_XX")) GTEST_SKIP() << "localedef could not build a locale";
  UseLocale("xx_XX");
  ReadDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(UNumText::StrToFloat("0,5"), 0.5L);
  EXPECT_EQ(UNumText::FloatToStr(0.5L), "0,5");
}

TEST_F(ReadDecimalSeparatorTest, LcNumericOrLangAloneAreRead) {
  if (!HasLocale("xx_XX")) GTEST_SKIP() << "localedef could not build a locale";
  for (const char* variable : {"LC_NUMERIC", "LANG"}) {
    SCOPED_TRACE(variable);
    UseLocale("xx_XX", variable);
    SetDecimalSeparator('.');
    ReadDecimalSeparator();
    EXPECT_EQ(DecimalSeparator(), ',');
  }
}

TEST_F(ReadDecimalSeparatorTest, MultiByteSeparatorFallsBackToPoint) {
  if (!HasLocale("yy_YY.UTF-8")) {
    GTEST_SKIP() << "localedef could not build a locale";
  }
  UseLocale("yy_YY.UTF-8");
  SetDecimalSeparator(',');
  ReadDecimalSeparator();
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(ReadDecimalSeparatorTest, PlainAndUnknownLocalesGivePoint) {
  for (const std::string name : {"C", "POSIX", "no_SUCH.locale"}) {
    SCOPED_TRACE(name);
    UseLocale(name);
    SetDecimalSeparator(',');
    ReadDecimalSeparator();
    EXPECT_EQ(DecimalSeparator(), '.');
  }
}

}  // namespace
