#pragma once
// The maths functions' results pinned bit for bit on inputs where C libraries disagree (glibc's
// last bit differs from ours on every row marked so), on long argument reductions, at the ends
// of each function's range and at signed zeros. Every build (gcc, clang, libc++, aarch64, the
// browser) must give exactly these bits, or one seed plays different runs on them. Plain data
// and a checker without a test framework, so the browser build can run it under Node too.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace mathpins {

// A result that is any NaN (a NaN's sign and payload differ between CPUs).
inline constexpr std::uint32_t kNaN = 0x7fc00000u;
inline constexpr std::uint64_t kNaN64 = 0x7ff8000000000000ull;

struct Unary {
    const char* name;
    float (*function)(float);
    std::uint32_t x, result;
};
struct Binary {
    const char* name;
    float (*function)(float, float);
    std::uint32_t a, b, result;
};
struct Unary64 {
    const char* name;
    double (*function)(double);
    std::uint64_t x, result;
};
struct Binary64 {
    const char* name;
    double (*function)(double, double);
    std::uint64_t a, b, result;
};

// clang-format off
inline const Unary kUnary[] = {
    {"sinf", ::sinf, 0x41f6b06eu, 0xbf0c3f32u},   // 30.8 (glibc differs)
    {"sinf", ::sinf, 0xc06c67e0u, 0x3f064c4fu},   // -3.69 (glibc differs)
    {"sinf", ::sinf, 0x40490fdbu, 0xb3bbbd2eu},   // pi
    {"sinf", ::sinf, 0x3fc90fdbu, 0x3f800000u},   // pi/2
    {"sinf", ::sinf, 0x7f7fffffu, 0xbf0599b3u},   // the largest float: the longest reduction
    {"sinf", ::sinf, 0x5a32e1a4u, 0xbf5f03b9u},   // 1e16
    {"sinf", ::sinf, 0x00000001u, 0x00000001u},   // the smallest denormal
    {"sinf", ::sinf, 0x80000000u, 0x80000000u},   // -0
    {"sinf", ::sinf, 0x39800000u, 0x39800000u},   // 2^-12
    {"sinf", ::sinf, 0x7f800000u, kNaN},          // inf
    {"cosf", ::cosf, 0x40a110a0u, 0x3ea17da3u},   // 5.03 (glibc differs)
    {"cosf", ::cosf, 0x3fa3fc40u, 0x3e923db8u},   // 1.28 (glibc differs)
    {"cosf", ::cosf, 0x3fc90fdbu, 0xb33bbd2eu},   // pi/2
    {"cosf", ::cosf, 0x40490fdbu, 0xbf800000u},   // pi
    {"cosf", ::cosf, 0x7f7fffffu, 0x3f5a5f96u},   // the largest float
    {"cosf", ::cosf, 0x5a32e1a4u, 0xbefb6674u},   // 1e16
    {"cosf", ::cosf, 0x80000000u, 0x3f800000u},   // -0
    {"tanf", ::tanf, 0x41b14f96u, 0x3e32a2f6u},   // 22.2 (glibc differs)
    {"tanf", ::tanf, 0x3ec22200u, 0x3ecc0110u},   // 0.379 (glibc differs)
    {"tanf", ::tanf, 0x3fc90fdbu, 0xcbae8a4au},   // pi/2 (glibc differs)
    {"tanf", ::tanf, 0x3f490fdbu, 0x3f800000u},   // pi/4
    {"tanf", ::tanf, 0x7f7fffffu, 0xbf1c9ecau},   // the largest float
    {"asinf", ::asinf, 0x3f73ec6au, 0x3fa196d1u}, // 0.953 (glibc differs)
    {"asinf", ::asinf, 0x3f220297u, 0x3f2f6b4fu}, // 0.633 (glibc differs)
    {"asinf", ::asinf, 0x3f800000u, 0x3fc90fdbu}, // 1
    {"asinf", ::asinf, 0xbf800000u, 0xbfc90fdbu}, // -1
    {"asinf", ::asinf, 0x3f7fffffu, 0x3fc9048au}, // just under 1
    {"asinf", ::asinf, 0x80000000u, 0x80000000u}, // -0
    {"asinf", ::asinf, 0x3f800001u, kNaN},        // just over 1
    {"acosf", ::acosf, 0x00000000u, 0x3fc90fdbu}, // 0: pi/2 rounded to nearest
    {"acosf", ::acosf, 0x16742228u, 0x3fc90fdbu}, // tiny
    {"acosf", ::acosf, 0xbf800000u, 0x40490fdbu}, // -1: pi rounded to nearest
    {"acosf", ::acosf, 0x3f800000u, 0x00000000u}, // 1
    {"acosf", ::acosf, 0x3f7fffffu, 0x39b504f3u}, // just under 1
    {"acosf", ::acosf, 0xbf7fffffu, 0x40490a32u}, // just over -1
    {"acosf", ::acosf, 0x3f000000u, 0x3f860a92u}, // 0.5
    {"acosf", ::acosf, 0x3e7d77ccu, 0x3fa90bafu}, // 0.248
    {"atanf", ::atanf, 0x408122d8u, 0x3fa9f842u}, // 4.04 (glibc differs)
    {"atanf", ::atanf, 0x3ed6d680u, 0x3ecb69e9u}, // 0.419 (glibc differs)
    {"atanf", ::atanf, 0x7f800000u, 0x3fc90fdbu}, // inf: pi/2 rounded to nearest
    {"atanf", ::atanf, 0x3f800000u, 0x3f490fdbu}, // 1
    {"expf", ::expf, 0x42b17217u, 0x7f7fff84u},   // the largest finite result
    {"expf", ::expf, 0x42b17218u, 0x7f800000u},   // overflows
    {"expf", ::expf, 0xc2cff1b4u, 0x00000001u},   // underflows to a denormal
    {"expf", ::expf, 0x3f800000u, 0x402df854u},   // 1
    {"logf", ::logf, 0x3f800001u, 0x33ffffffu},   // just over 1
    {"logf", ::logf, 0x00000001u, 0xc2ce8ed0u},   // the smallest denormal
    {"logf", ::logf, 0x3f7fffffu, 0xb3800000u},   // just under 1
    {"tanhf", ::tanhf, 0xbeba1200u, 0xbeb24a1cu}, // -0.364 (glibc differs)
    {"tanhf", ::tanhf, 0x3f4d7700u, 0x3f2a5d4du}, // 0.802 (glibc differs)
};

inline const Binary kBinary[] = {
    {"atan2f", ::atan2f, 0xbea986d0u, 0x3f604ce0u, 0xbeb8fdd6u}, // -0.33, 0.88 (glibc differs)
    {"atan2f", ::atan2f, 0x3edabdc0u, 0xbfa0e1d4u, 0x40341786u}, // 0.43, -1.26 (glibc differs)
    {"atan2f", ::atan2f, 0x80000000u, 0x80000000u, 0xc0490fdbu}, // -0, -0
    {"atan2f", ::atan2f, 0x00000000u, 0x80000000u, 0x40490fdbu}, // 0, -0
    {"atan2f", ::atan2f, 0x3f800000u, 0x00000000u, 0x3fc90fdbu}, // 1, 0
    {"atan2f", ::atan2f, 0x7f800000u, 0xff800000u, 0x4016cbe4u}, // inf, -inf
    {"atan2f", ::atan2f, 0x00000001u, 0x7f7fffffu, 0x00000000u}, // a denormal over the largest
    {"powf", ::powf, 0x40000000u, 0x3f000000u, 0x3fb504f3u},     // 2^0.5
    {"powf", ::powf, 0xc1000000u, 0x3eaaaaabu, kNaN},            // a negative base, a fraction
    {"powf", ::powf, 0xbf800000u, 0x7f800000u, 0x3f800000u},     // -1^inf
    {"powf", ::powf, 0x3f7fffffu, 0x4f000000u, 0x00000000u},     // just under 1, ^2^31
    {"powf", ::powf, 0x41200000u, 0x42180000u, 0x7e967699u},     // 10^38
    {"powf", ::powf, 0x3f8ccccdu, 0xbf800000u, 0x3f68ba2eu},     // 1.1^-1
};

inline const Unary64 kUnary64[] = {
    {"sin", ::sin, 0xc01aa6fcff6c6500ull, 0xbfd7bb7988dbb32bull},   // -6.66 (glibc differs)
    {"sin", ::sin, 0x44b52d02c7e14af6ull, 0xbfd4bd4cba14452eull},   // 1e23: a long reduction
    {"cos", ::cos, 0x404367bac2be39e2ull, 0x3fdc629d91d7d33eull},   // 38.8 (glibc differs)
    {"cos", ::cos, 0x7fefffffffffffffull, 0xbfefffe62ecfab75ull},   // the largest double
    {"tan", ::tan, 0xbfebfe79bad34280ull, 0xbff326c8c3c03628ull},   // -0.87 (glibc differs)
    {"asin", ::asin, 0xbfecda3905656544ull, 0xbff1fa087afd0668ull}, // -0.90 (glibc differs)
    {"acos", ::acos, 0x3fec3f956fa56862ull, 0x3fdf4d37e5e11434ull}, // 0.88 (glibc differs)
    {"acos", ::acos, 0xbff0000000000000ull, 0x400921fb54442d18ull}, // -1
    {"atan", ::atan, 0xc00e1e58b448c818ull, 0xbff4fa91a734192eull}, // -3.76 (glibc differs)
    {"exp", ::exp, 0x407f40c91caee784ull, 0x6d0561e92d5a5656ull},   // 500 (glibc differs)
    {"exp", ::exp, 0x40862e42fefa39efull, 0x7fefffffffffff2aull},   // the largest finite result
    {"log", ::log, 0x407dcea85e5a5e20ull, 0x4018ab5b554fb420ull},   // 477 (glibc differs)
    {"log", ::log, 0x0000000000000001ull, 0xc0874385446d71c3ull},   // the smallest denormal
    {"log2", ::log2, 0x403336dc12cb6fbfull, 0x40110e725fe2bfb8ull}, // 19.2 (glibc differs)
};

inline const Binary64 kBinary64[] = {
    {"atan2", ::atan2, 0xc00b1c5856e8cee2ull, 0x3fbfbfa8944be080ull, 0xbff88c26b0877230ull}, // (glibc differs)
    {"pow", ::pow, 0x40023ebd020aad72ull, 0x3fea2f5b3b2af180ull, 0x3fff69bd1e36a4bcull},     // (glibc differs)
};
// clang-format on

template <typename Bits, typename Real>
Bits BitsOf(Real value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
template <typename Real, typename Bits>
Real RealOf(Bits bits) {
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename Bits, typename Real>
bool Same(Real got, Bits want) {
    if constexpr (sizeof(Bits) == 4) {
        if (want == kNaN)
            return std::isnan(got);
    } else {
        if (want == kNaN64)
            return std::isnan(got);
    }
    return BitsOf<Bits>(got) == want;
}

inline std::string Hex(std::uint64_t bits, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(bits >> shift) & 0xf];
    return text;
}

// Every pin that does not hold, as "name(input) = got, want expected". The inputs go through
// a volatile so that no compiler works a result out at compile time with its own maths.
inline std::vector<std::string> Mismatches() {
    std::vector<std::string> out;
    for (const Unary& pin : kUnary) {
        volatile std::uint32_t x = pin.x;
        const float got = pin.function(RealOf<float>(std::uint32_t{x}));
        if (!Same(got, pin.result))
            out.push_back(std::string(pin.name) + "(" + Hex(pin.x, 8) + ") = " +
                          Hex(BitsOf<std::uint32_t>(got), 8) + ", want " + Hex(pin.result, 8));
    }
    for (const Binary& pin : kBinary) {
        volatile std::uint32_t a = pin.a, b = pin.b;
        const float got =
            pin.function(RealOf<float>(std::uint32_t{a}), RealOf<float>(std::uint32_t{b}));
        if (!Same(got, pin.result))
            out.push_back(std::string(pin.name) + "(" + Hex(pin.a, 8) + ", " + Hex(pin.b, 8) +
                          ") = " + Hex(BitsOf<std::uint32_t>(got), 8) + ", want " +
                          Hex(pin.result, 8));
    }
    for (const Unary64& pin : kUnary64) {
        volatile std::uint64_t x = pin.x;
        const double got = pin.function(RealOf<double>(std::uint64_t{x}));
        if (!Same(got, pin.result))
            out.push_back(std::string(pin.name) + "(" + Hex(pin.x, 16) + ") = " +
                          Hex(BitsOf<std::uint64_t>(got), 16) + ", want " + Hex(pin.result, 16));
    }
    for (const Binary64& pin : kBinary64) {
        volatile std::uint64_t a = pin.a, b = pin.b;
        const double got =
            pin.function(RealOf<double>(std::uint64_t{a}), RealOf<double>(std::uint64_t{b}));
        if (!Same(got, pin.result))
            out.push_back(std::string(pin.name) + "(" + Hex(pin.a, 16) + ", " + Hex(pin.b, 16) +
                          ") = " + Hex(BitsOf<std::uint64_t>(got), 16) + ", want " +
                          Hex(pin.result, 16));
    }
    // sincosf is what a compiler makes of a sinf and a cosf of one angle (Bullet's prebuilt
    // library calls it): it must give what the two give apart.
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float x = RealOf<float>((state & 0x807fffffu) | ((0x70u + state % 0x20u) << 23));
        float s = 0, c = 0;
        ::sincosf(x, &s, &c);
        if (BitsOf<std::uint32_t>(s) != BitsOf<std::uint32_t>(::sinf(x)) ||
            BitsOf<std::uint32_t>(c) != BitsOf<std::uint32_t>(::cosf(x)))
            out.push_back("sincosf(" + Hex(BitsOf<std::uint32_t>(x), 8) +
                          ") differs from sinf, cosf");
    }
    return out;
}

}  // namespace mathpins
