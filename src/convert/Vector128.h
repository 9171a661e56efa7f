/*
 * Wraps 16-byte loads, compares and sums; compares yield 0xFF or 0x00 per byte, which Bits packs
 * into a 64-bit mask.
 */
#pragma once
// 16-byte vector operations for the SSE2 and SSSE3 scan paths. They carry the
// SSE2 target, the lesser of the two, so that both paths inline them.

#include <cstdint>

#if defined(__x86_64__)

#include <emmintrin.h>

namespace vintrel::kernel::v128 {

#define VINTREL_SSE2 __attribute__((target("sse2")))

using Vector = __m128i;
inline constexpr int kLanes = 16;

VINTREL_SSE2 inline Vector Splat(int byte)
{
    return _mm_set1_epi8(static_cast<char>(byte));
}

VINTREL_SSE2 inline Vector Load(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// part must be 0 to 3: lane 5 of part 2 lands on bit 37.
VINTREL_SSE2 inline std::uint64_t Bits(Vector mask, int part)
{
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(mask))) << (16 * part);
}

VINTREL_SSE2 inline Vector Equal(Vector a, Vector b)
{
    return _mm_cmpeq_epi8(a, b);
}
VINTREL_SSE2 inline Vector And(Vector a, Vector b)
{
    return _mm_and_si128(a, b);
}
// The complement falls on a, so the operands can't be swapped.
VINTREL_SSE2 inline Vector AndNot(Vector a, Vector b)
{
    return _mm_andnot_si128(a, b);
}
VINTREL_SSE2 inline Vector AddBytes(Vector a, Vector b)
{
    return _mm_add_epi8(a, b);
}

// Unsigned: the saturating subtraction leaves 0 up to byte; for 0x20, 0x20 gives 0 but 0x21 gives
// 1.
VINTREL_SSE2 inline Vector AtMost(Vector v, int byte)
{
    return _mm_cmpeq_epi8(_mm_subs_epu8(v, Splat(byte)), _mm_setzero_si128());
}

// The 16-bit shift drags bits in from the neighbouring byte; the mask clears them.
VINTREL_SSE2 inline Vector HighNibbles(Vector v)
{
    return And(_mm_srli_epi16(v, 4), Splat(0x0F));
}

VINTREL_SSE2 inline std::uint64_t SumOfBytes(Vector v)
{
    // Each 64-bit half gets the sum of its eight bytes, at most 2040.
    const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

#undef VINTREL_SSE2

}  // namespace vintrel::kernel::v128

#endif
