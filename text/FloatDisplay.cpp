// General display: FloatToStrF with ffGeneral, and FloatToStr.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/HeldFpEnvironment.h"
#include "text/UNumText.h"

namespace UNumText {

namespace {

constexpr int kMinPrecision = 2;
constexpr int kMaxPrecision = 18;

// The 80-bit layout: 64-bit significand with an explicit integer bit, then
// 15 exponent bits and the sign.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;

  bool negative() const { return (signAndExponent & 0x8000u) != 0; }
  int exponentField() const { return signAndExponent & 0x7FFF; }
  bool integerBit() const { return (significand >> 63) != 0; }
};

// Read from the bytes, never through floating-point operations: a
// signalling NaN or an unsupported encoding must not reach the arithmetic
// unit.
ExtendedBits BitsOf(const Extended& value) {
  ExtendedBits bits;
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signAndExponent, bytes + 8, 2);
  return bits;
}

Extended MagnitudeOf(const Extended& value) {
  Extended magnitude = 0;
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  bytes[9] &= 0x7F;
  std::memcpy(&magnitude, bytes, sizeof bytes);
  return magnitude;
}

// The decimal form: magnitude = 0.d1 d2 ... dn * 10^exponent.
struct DecimalForm {
  char digits[kMaxPrecision];
  int count;
  int exponent;
};

// The magnitude of a normal value rounded to 18 significant digits (exactly,
// ties to even, by the C library).  Only the digits and the exponent of the
// C library's text are used: the decimal point it writes is the locale's and
// may be any string.
DecimalForm EighteenDigits(Extended magnitude) {
  char buffer[96];
  {
    detail::HeldFpEnvironment held;
    std::snprintf(buffer, sizeof buffer, "%.*Le", kMaxPrecision - 1,
                  magnitude);
  }
  const char* exponentMark = std::strrchr(buffer, 'e');
  if (exponentMark == nullptr) exponentMark = buffer + std::strlen(buffer);
  DecimalForm form{};
  for (const char* p = buffer; p != exponentMark; ++p) {
    if (*p >= '0' && *p <= '9' && form.count < kMaxPrecision) {
      form.digits[form.count++] = *p;
    }
  }
  while (form.count < kMaxPrecision) form.digits[form.count++] = '0';
  // d.ddd e X is 0.dddd * 10^(X + 1).
  int exponent = 0;
  const char* p = *exponentMark == 'e' ? exponentMark + 1 : exponentMark;
  const bool negativeExponent = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  for (; *p >= '0' && *p <= '9'; ++p) exponent = exponent * 10 + (*p - '0');
  form.exponent = (negativeExponent ? -exponent : exponent) + 1;
  return form;
}

// Cuts the 18 digits to `precision`, rounding half away from zero by the
// next digit, and drops trailing zeros.
void RoundToPrecision(DecimalForm& form, int precision) {
  if (precision < form.count && form.digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && form.digits[i] == '9') {
      form.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++form.digits[i];
    } else {
      // 99..9 became 100..0: one digit "1", one place higher.
      form.digits[0] = '1';
      ++form.exponent;
    }
  }
  if (form.count > precision) form.count = precision;
  while (form.count > 1 && form.digits[form.count - 1] == '0') --form.count;
}

std::string Compose(bool negative, const DecimalForm& form, int precision,
                    char separator) {
  const int n = form.count;
  const int d = form.exponent;
  const char* digits = form.digits;
  std::string text;
  if (negative) text.push_back('-');
  if (d > precision || d < -3) {
    text.push_back(digits[0]);
    if (n > 1) {
      text.push_back(separator);
      text.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    text.push_back('E');
    const int shown = d - 1;
    if (shown < 0) text.push_back('-');
    text += std::to_string(shown < 0 ? -shown : shown);
  } else if (d >= 1) {
    if (n <= d) {
      text.append(digits, static_cast<std::size_t>(n));
      text.append(static_cast<std::size_t>(d - n), '0');
    } else {
      text.append(digits, static_cast<std::size_t>(d));
      text.push_back(separator);
      text.append(digits + d, static_cast<std::size_t>(n - d));
    }
  } else {
    text.push_back('0');
    text.push_back(separator);
    text.append(static_cast<std::size_t>(-d), '0');
    text.append(digits, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

std::string FloatToStrF(Extended value, TFloatFormat /*format*/,
                        int precision, int /*digits*/,
                        char decimalSeparator) {
  if (precision < kMinPrecision) precision = kMinPrecision;
  if (precision > kMaxPrecision) precision = kMaxPrecision;

  const ExtendedBits bits = BitsOf(value);
  if (bits.exponentField() == 0x7FFF) {
    // Only the canonical infinity is one; every other pattern with this
    // exponent (NaNs, and the obsolete pseudo-infinity and pseudo-NaN that
    // the processor treats as invalid) shows as a NaN.
    if (bits.significand == std::uint64_t{1} << 63) {
      return bits.negative() ? "-INF" : "INF";
    }
    return "NAN";
  }
  // Zero, denormals and pseudo-denormals (exponent field 0) all lie below
  // the smallest normal value and show as "0".
  if (bits.exponentField() == 0) return "0";
  // An unnormal (integer bit clear with a nonzero exponent) is not a number
  // the processor accepts: any arithmetic on it gives a NaN.
  if (!bits.integerBit()) return "NAN";

  DecimalForm form = EighteenDigits(MagnitudeOf(value));
  RoundToPrecision(form, precision);
  return Compose(bits.negative(), form, precision, decimalSeparator);
}

std::string FloatToStrF(Extended value, TFloatFormat format, int precision,
                        int digits) {
  return FloatToStrF(value, format, precision, digits, DecimalSeparator());
}

std::string FloatToStr(Extended value) {
  return FloatToStrF(value, ffGeneral, 15, 0);
}

}  // namespace UNumText
