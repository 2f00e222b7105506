// The comparison and operation arithmetic of statuses and variables.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "stage/status_ops.h"

namespace {

// The operation on exact values; the caller limits the result.
std::int64_t Operate(std::int64_t value, std::int64_t v, int op) {
  // The one caller passes 32-bit operands, so no case can overflow 64 bits; even -2147483648 / -1
  // gives 2147483648, which Limit then cuts.
  switch (op) {
    case 0: return v;
    case 1: return value + v;
    case 2: return value - v;
    case 3: return value * v;
    // A zero divisor leaves the value unchanged, here and for the remainder.
    case 4: return v == 0 ? value : value / v;
    case 5: return v == 0 ? value : value % v;
    // v is a percentage and halves round away from zero: value 5 with v 50 gives 2.5, stored as 3.
    case 6: return static_cast<std::int64_t>(std::round(static_cast<double>(value) * static_cast<double>(v) * 0.01));
    default: return value;
  }
}

// Works on 64 bits so that the result is cut before StatusOperateInt narrows it.
std::int64_t Limit(std::int64_t v, std::int32_t minimum, std::int32_t maximum) {
  if (v < minimum) v = minimum;
  if (v > maximum) v = maximum;
  return v;
}

}  // namespace

// An unknown operator compares as false.
int CompareByOp(std::int32_t a, std::int32_t b, int op) {
  switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a < b;
    // Tests whether a is a multiple of b, signs ignored: -9 and 3 hold. A zero b counts as
    // holding, which also keeps it out of the remainder. llabs widens first, so the smallest
    // 32-bit value has a valid magnitude.
    case 6: return b == 0 || std::llabs(a) % std::llabs(b) == 0;
    // The exact opposite of operator 6, so a zero b gives false.
    case 7: return b != 0 && std::llabs(a) % std::llabs(b) != 0;
    default: return 0;
  }
}

int CompareByte(std::int8_t a, std::int8_t b, int op) { return CompareByOp(a, b, op); }
int CompareShort(std::int16_t a, std::int16_t b, int op) { return CompareByOp(a, b, op); }

std::int32_t PercentOf(std::int32_t maximum, std::int32_t value) {
  const double p = std::round(static_cast<double>(maximum) * static_cast<double>(value) * 0.01);
  // Limited while still a double, because converting an out-of-range double to an integer is
  // undefined.
  return static_cast<std::int32_t>(std::clamp(p, -2147483648.0, 2147483647.0));
}

std::int8_t PercentOf(std::int8_t maximum, std::int8_t value) {
  // Narrowed without a limit: 120 percent of 120 is 144, which becomes -112 in a byte.
  return static_cast<std::int8_t>(PercentOf(std::int32_t{maximum}, std::int32_t{value}));
}

std::int16_t PercentOf(std::int16_t maximum, std::int16_t value) {
  return static_cast<std::int16_t>(PercentOf(std::int32_t{maximum}, std::int32_t{value}));
}

std::int32_t StatusOperateInt(std::int32_t& target, std::int32_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum) {
  target = static_cast<std::int32_t>(Limit(Operate(target, operand, op), minimum, maximum));
  return target;
}

namespace {

// The operation in the width of T, as that width computes it: sums, differences and quotients wrap,
// a product whose sign contradicts its factors' becomes the limit it ran past, and a percentage is
// worked out in double precision and then stored in the width.
template <class T>
T OperateIn(T value, T v, int op, std::int32_t minimum, std::int32_t maximum) {
  // Widened so that the arithmetic itself is exact and only the cast to T wraps: 100 + 100 in a
  // byte becomes -56.
  const std::int64_t a = value, b = v;
  switch (op) {
    case 0: return v;
    case 1: return static_cast<T>(a + b);
    case 2: return static_cast<T>(a - b);
    case 3: {
      const T product = static_cast<T>(a * b);
      // Only the sign is tested. In a byte 20 * 10 = 200 turns into -56, so the maximum is
      // returned.
      if (((a > 0 && b > 0) || (a < 0 && b < 0)) && product < 0) return static_cast<T>(maximum);
      if (((a > 0 && b < 0) || (a < 0 && b > 0)) && product > 0) return static_cast<T>(minimum);
      return product;
    }
    case 4: return b == 0 ? value : static_cast<T>(a / b);
    case 5: return b == 0 ? value : static_cast<T>(a % b);
    case 6:
      return static_cast<T>(
          static_cast<std::int64_t>(std::round(static_cast<double>(a) * static_cast<double>(b) * 0.01)));
    default: return value;
  }
}

}  // namespace

std::int8_t StatusOperateByte(std::int8_t& target, std::int8_t operand, int op, std::int32_t minimum,
                              std::int32_t maximum) {
  // The limits apply after the wrap: with limits 0 and 99, 90 + 50 = 140 becomes -116 and is
  // stored as 0.
  target = ClampByte(OperateIn<std::int8_t>(target, operand, op, minimum, maximum), minimum, maximum);
  return target;
}

std::int16_t StatusOperateShort(std::int16_t& target, std::int16_t operand, int op, std::int32_t minimum,
                                std::int32_t maximum) {
  const std::int32_t v = OperateIn<std::int16_t>(target, operand, op, minimum, maximum);
  target = static_cast<std::int16_t>(std::clamp<std::int32_t>(std::clamp(v, minimum, maximum), -32768, 32767));
  return target;
}

std::int8_t ClampByte(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  // The caller's limits come first, then those of the byte, so the cast cannot change the value.
  // The minimum must not exceed the maximum, as std::clamp requires.
  return static_cast<std::int8_t>(std::clamp<std::int32_t>(std::clamp(value, minimum, maximum), -128, 127));
}
