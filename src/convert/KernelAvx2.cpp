// The AVX2 scan path: the nibble classification, 32 bytes at once.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/ConverterKernel.h"

#if defined(__x86_64__)

#include <immintrin.h>

namespace vintrel::kernel {

namespace {

#define VINTREL_KERNEL_TARGET __attribute__((target("avx2,bmi,bmi2,popcnt")))

using Vector = __m256i;
inline constexpr int kLanes = 32;

VINTREL_KERNEL_TARGET inline Vector Splat(int byte)
{
    return _mm256_set1_epi8(static_cast<char>(byte));
}

VINTREL_KERNEL_TARGET inline Vector Load(const char* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VINTREL_KERNEL_TARGET inline std::uint64_t Bits(Vector mask, int part)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(mask))) << (32 * part);
}

VINTREL_KERNEL_TARGET inline Vector Equal(Vector a, Vector b)
{
    return _mm256_cmpeq_epi8(a, b);
}
VINTREL_KERNEL_TARGET inline Vector And(Vector a, Vector b)
{
    return _mm256_and_si256(a, b);
}
VINTREL_KERNEL_TARGET inline Vector AndNot(Vector a, Vector b)
{
    return _mm256_andnot_si256(a, b);
}
VINTREL_KERNEL_TARGET inline Vector AddBytes(Vector a, Vector b)
{
    return _mm256_add_epi8(a, b);
}
VINTREL_KERNEL_TARGET inline Vector Lookup(Vector table, Vector nibbles)
{
    return _mm256_shuffle_epi8(table, nibbles);
}

VINTREL_KERNEL_TARGET inline Vector AtMost(Vector v, int byte)
{
    return _mm256_cmpeq_epi8(_mm256_subs_epu8(v, Splat(byte)), _mm256_setzero_si256());
}

VINTREL_KERNEL_TARGET inline Vector HighNibbles(Vector v)
{
    return And(_mm256_srli_epi16(v, 4), Splat(0x0F));
}

VINTREL_KERNEL_TARGET inline std::uint64_t SumOfBytes(Vector v)
{
    const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
           static_cast<std::uint64_t>(_mm_extract_epi64(half, 1));
}

template <class... Bytes>
VINTREL_KERNEL_TARGET inline Vector Table(Bytes... bytes)
{
    return _mm256_setr_epi8(static_cast<char>(bytes)..., static_cast<char>(bytes)...);
}

#include "convert/NibbleScan.inc"
#include "convert/ConverterKernel.inc"

const Kernel kKernel = {ScanPath::Avx2, Count, Write};

}  // namespace

const Kernel* const kAvx2Kernel = &kKernel;

}  // namespace vintrel::kernel

#else

namespace vintrel::kernel {
const Kernel* const kAvx2Kernel = nullptr;
}  // namespace vintrel::kernel

#endif
