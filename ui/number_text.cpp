/*
 * Turns the text of the dialog's number boxes into doubles and doubles back into box text.
 * FormatEditNumber picks the format by module variant, and for the 32-bit variant it passes the
 * value through SaturateToInt32 before "%d" prints it.
 */
#include "ui/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/module_variant.h"

double ParseDecimalNumber(const char* text) {
  if (!text) return 0.0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Whole part and fraction are gathered as integers and combined once, so
  // short numbers come out exact; digits past what a double holds are dropped.
  double whole = 0.0, fraction = 0.0, scale = 1.0;
  bool seenPoint = false;
  for (;; ++text) {
    const char c = *text;
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (!seenPoint) {
        if (whole < 1e300) whole = whole * 10.0 + (c - '0');
      } else if (scale < 1e17) {
        fraction = fraction * 10.0 + (c - '0');
        scale *= 10.0;
      }
    } else {
      break;
    }
  }
  // For "-12.05": whole 12, fraction 5, scale 100, so 12 + 0.05 = 12.05, then negated by the sign
  // read earlier.
  const double value = whole + fraction / scale;
  return negative ? -value : value;
}

int32_t SaturateToInt32(double value) {
  if (std::isnan(value)) return 0;
  // The comparisons happen in double before the cast, so an out-of-range value never reaches the
  // int32 conversion. NaN is caught first because it fails both comparisons.
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

void FormatEditNumber(char* out, int capacity, double value) {
  if (!out || capacity <= 0) return;
  if (GetModuleVariant() == ModuleVariant32) {
    std::snprintf(out, static_cast<size_t>(capacity), "%d", SaturateToInt32(value));
  } else {
    std::snprintf(out, static_cast<size_t>(capacity), "%g", value);
  }
}
