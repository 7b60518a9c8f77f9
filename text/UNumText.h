// How numbers are typed and shown: integer and real entry, the general
// display format, and the process-wide decimal separator.
//
// Texts are byte strings; only the ASCII characters named by the rules have a
// meaning, and any byte of 0x80 or above makes an entry text invalid.
#pragma once

#include <cstdint>
#include <string>

#include "model/Extended.h"

namespace UNumText {

enum TFloatFormat { ffGeneral };

// Integer entry.  Decimal with optional sign, or hexadecimal ("$", "x", "X",
// "0x", "0X" prefix, at most eight significant digits, read as a 32-bit
// pattern).  Leading blanks only.  Raises EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

// Real entry with the process decimal separator, or with the one given.
// Returns the Extended nearest to the decimal value; underflow gives zero or
// a denormal, overflow is rejected.  Raises only EConvertError
// "'<text>' is not a valid floating point value", and leaves the caller's
// floating-point environment (flags included) as it was.
Extended StrToFloat(const std::string& text);
Extended StrToFloat(const std::string& text, char decimalSeparator);

// General display with at most `precision` significant digits (clamped to
// 2..18); `digits` has no effect in the general format.  Never fails.
std::string FloatToStrF(Extended value, TFloatFormat format, int precision,
                        int digits);
std::string FloatToStrF(Extended value, TFloatFormat format, int precision,
                        int digits, char decimalSeparator);

// FloatToStrF(value, ffGeneral, 15, 0).
std::string FloatToStr(Extended value);

// The decimal separator shared by entry and display.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
// Reads the separator from the user's numeric locale (LC_ALL / LC_NUMERIC /
// LANG of the environment): its radix character when that is one single
// byte, else ".".  Called at start-up and when the settings change.
void ReadDecimalSeparator();

}  // namespace UNumText
