// The process-wide decimal separator shared by real entry and display.
#include <langinfo.h>
#include <locale.h>

#include <atomic>

#include "text/UNumText.h"

namespace UNumText {

namespace {
std::atomic<char> gDecimalSeparator{'.'};
}  // namespace

char DecimalSeparator() {
  return gDecimalSeparator.load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator) {
  gDecimalSeparator.store(separator, std::memory_order_relaxed);
}

void ReadDecimalSeparator() {
  // A locale object of its own, so that the process locale (and other
  // threads' view of it) stays untouched; "" takes LC_ALL, LC_NUMERIC or LANG
  // from the environment.
  char separator = '.';
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric != static_cast<locale_t>(0)) {
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    // Only a one-byte radix can serve; a multi-byte one (an Arabic decimal
    // separator in UTF-8, say) falls back to ".".
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') {
      separator = radix[0];
    }
    freelocale(numeric);
  }
  SetDecimalSeparator(separator);
}

}  // namespace UNumText
