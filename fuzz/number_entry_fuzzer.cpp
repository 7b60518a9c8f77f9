// Number entry and display: StrToInt, StrToFloat with either separator, and
// FloatToStrF on what was read and on raw 80-bit patterns.
//
// The input is the typed text.  Besides "no crash", it checks what the
// callers rely on: entry raises nothing but EConvertError; entry and display
// leave the floating-point flags as they found them (the model reads those
// flags afterwards); display never fails and its 18-digit text reads back as
// the same 18-digit text.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "model/Errors.h"
#include "text/UNumText.h"

namespace {

using mafc_fuzz::Check;

// Entry and display promise to leave the caller's flags exactly as they were,
// so flags raised inside them would be blamed on the model.
void CheckNoFlags(const std::string& step) {
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  Check(raised == 0,
        [&] { return step + " left floating-point flags " + std::to_string(raised); });
}

std::string Display(Extended value, int precision, char separator) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const std::string text =
      UNumText::FloatToStrF(value, UNumText::ffGeneral, precision, 0, separator);
  CheckNoFlags("FloatToStrF");
  Check(!text.empty(), "FloatToStrF gave an empty text");
  return text;
}

// Read `text` as a real; false when it is rejected.
bool ReadFloat(const std::string& text, char separator, Extended& value) {
  std::feclearexcept(FE_ALL_EXCEPT);
  try {
    value = UNumText::StrToFloat(text, separator);
  } catch (const EConvertError&) {
    CheckNoFlags("a rejecting StrToFloat");
    return false;
  }
  CheckNoFlags("StrToFloat");
  Check(std::isfinite(value),
        [&] { return "StrToFloat accepted '" + text + "' as a non-finite value"; });
  return true;
}

// True when the decimal value of a displayed text lies beyond the largest
// Extended, as the C library reads it.
bool BeyondRange(std::string shown, char separator) {
  for (char& c : shown) {
    if (c == separator) c = '.';
  }
  return std::isinf(std::strtold(shown.c_str(), nullptr));
}

// A displayed value must read back; at 18 digits (more than any shorter
// display keeps) reading and showing again must give the same text.  Only a
// value near the top of the range may round up past the largest Extended
// when shown (1.15e4932 at two digits is 1.2E4932) and then be rejected as an
// overflow.
void CheckDisplayReadsBack(Extended value, char separator) {
  for (int precision = 2; precision <= 18; ++precision) {
    const std::string shown = Display(value, precision, separator);
    Extended again = 0;
    if (!ReadFloat(shown, separator, again)) {
      Check(BeyondRange(shown, separator),
            [&] { return "displayed text '" + shown + "' is not accepted by StrToFloat"; });
      continue;
    }
    if (precision == 18) {
      const std::string shownAgain = Display(again, 18, separator);
      Check(shownAgain == shown,
            [&] { return "'" + shown + "' reads back as " + shownAgain; });
    }
  }
}

void FuzzInteger(const std::string& text) {
  std::int32_t value = 0;
  try {
    value = UNumText::StrToInt(text);
  } catch (const EConvertError&) {
    return;
  }
  const std::string decimal = std::to_string(value);
  Check(UNumText::StrToInt(decimal) == value,
        [&] { return "'" + text + "' gave " + decimal + ", which does not read back"; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzInteger(text);
  for (const char separator : {'.', ','}) {
    Extended value = 0;
    if (ReadFloat(text, separator, value)) CheckDisplayReadsBack(value, separator);
  }
  // Any 80-bit pattern, including the encodings the arithmetic unit rejects
  // (pseudo-denormals, unnormals, signalling NaNs), must display.
  if (size >= 10) {
    Extended pattern = 0;
    std::memcpy(&pattern, data, 10);
    for (int precision : {2, 5, 15, 18}) Display(pattern, precision, '.');
  }
  return 0;
}
