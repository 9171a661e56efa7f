// The SSSE3 scan path: the nibble classification, 16 bytes at once.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "convert/ConverterKernel.h"
#include "convert/Vector128.h"

#if defined(__x86_64__)

#include <tmmintrin.h>

namespace vintrel::kernel {

namespace {

#define VINTREL_KERNEL_TARGET __attribute__((target("ssse3,popcnt")))

using namespace v128;

VINTREL_KERNEL_TARGET inline Vector Lookup(Vector table, Vector nibbles)
{
    // A lane with its top bit set gives 0; otherwise its low four bits pick the table byte, so
    // 0x13 fetches entry 3.
    return _mm_shuffle_epi8(table, nibbles);
}

template <class... Bytes>
VINTREL_KERNEL_TARGET inline Vector Table(Bytes... bytes)
{
    // Argument k lands in lane k, which is the entry that nibble k finds; exactly 16 must be
    // given.
    return _mm_setr_epi8(static_cast<char>(bytes)...);
}

#include "convert/NibbleScan.inc"

#include "convert/BlockByBlock.inc"

#include "convert/ConverterKernel.inc"

const Kernel kKernel = {ScanPath::Ssse3, Count, Write};

}  // namespace

const Kernel* const kSsse3Kernel = &kKernel;

}  // namespace vintrel::kernel

#else

namespace vintrel::kernel {
// Null when not built for x86-64, so test it before use.
const Kernel* const kSsse3Kernel = nullptr;
}  // namespace vintrel::kernel

#endif
