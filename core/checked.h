#pragma once
// Arithmetic that must fail loudly instead of yielding inf or NaN: each helper
// throws ArithmeticError, and each caller's handler shows its own message.
#include <cmath>
#include <limits>
#include <stdexcept>

namespace core {

struct ArithmeticError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline double checkedFinite(double v)
{
    if (!std::isfinite(v))
        throw ArithmeticError("result is not finite");
    return v;
}

inline double checkedDiv(double a, double b)
{
    if (b == 0)
        throw ArithmeticError("division by zero");
    return checkedFinite(a / b);
}

// True when a single-precision field can hold the value (finite, within its range).
inline bool fitsSingle(double v)
{
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

// A double stored into a single-precision field; overflow is an error.
inline float toSingle(double v)
{
    checkedFinite(v);
    if (!fitsSingle(v))
        throw ArithmeticError("overflow");
    return float(v);
}

inline double checkedLog10(double v)
{
    if (!(v > 0))
        throw ArithmeticError("logarithm of a value not above 0");
    return checkedFinite(std::log10(v));
}

inline double checkedSqrt(double v)
{
    if (v < 0)
        throw ArithmeticError("square root of a negative value");
    return std::sqrt(v);
}

} // namespace core
