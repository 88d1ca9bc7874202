#include "engine/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::string Printed(const char* format, int precision, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, precision, value);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

std::string ShortestFloatText(float value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    if (value == 0.0f)
        return std::signbit(value) ? "-0" : "0";
    // Nine significant digits always read back; the first count that does is the shortest.
    std::string scientific;
    int digits = 1;
    for (; digits <= 9; ++digits) {
        scientific = Printed("%.*e", digits - 1, value);
        if (std::strtof(scientific.c_str(), nullptr) == value)
            break;
    }
    // "d.ddde+XX" without trailing zeros in the mantissa, as to_chars writes it.
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string mantissa = scientific.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    scientific = mantissa + scientific.substr(e);
    // Fixed: rounded at the same digit; a whole number is written exactly.
    const int decimals = digits - 1 - exponent;
    const std::string fixed = Printed("%.*f", decimals > 0 ? decimals : 0, value);
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace engine
