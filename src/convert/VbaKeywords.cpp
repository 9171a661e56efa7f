#include "convert/VbaKeywords.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vintrel {
namespace {

using namespace std::string_view_literals;

// Statements, declarations, data types, operators, constants and the type
// conversions the compiler knows by name. Rem is left out: it opens a comment
// where a statement starts and is an ordinary word elsewhere.
constexpr std::string_view kKeywords[] = {
    "AddressOf"sv, "Alias"sv,    "And"sv,         "Any"sv,         "AppActivate"sv, "Append"sv,
    "As"sv,        "Base"sv,     "Beep"sv,        "Binary"sv,      "Boolean"sv,     "ByRef"sv,
    "Byte"sv,      "ByVal"sv,    "Call"sv,        "Case"sv,        "CBool"sv,       "CByte"sv,
    "CCur"sv,      "CDate"sv,    "CDbl"sv,        "CDec"sv,        "ChDir"sv,       "ChDrive"sv,
    "CInt"sv,      "CLng"sv,     "CLngLng"sv,     "CLngPtr"sv,     "Close"sv,       "Compare"sv,
    "Const"sv,     "CSng"sv,     "CStr"sv,        "Currency"sv,    "CVar"sv,        "CVErr"sv,
    "Date"sv,      "Decimal"sv,  "Declare"sv,     "DefBool"sv,     "DefByte"sv,     "DefCur"sv,
    "DefDate"sv,   "DefDbl"sv,   "DefDec"sv,      "DefInt"sv,      "DefLng"sv,      "DefLngLng"sv,
    "DefLngPtr"sv, "DefObj"sv,   "DefSng"sv,      "DefStr"sv,      "DefVar"sv,      "Dim"sv,
    "Do"sv,        "Double"sv,   "Each"sv,        "Else"sv,        "ElseIf"sv,      "Empty"sv,
    "End"sv,       "EndIf"sv,    "Enum"sv,        "Eqv"sv,         "Erase"sv,       "Error"sv,
    "Event"sv,     "Exit"sv,     "Explicit"sv,    "False"sv,       "FileCopy"sv,    "For"sv,
    "Friend"sv,    "Function"sv, "Get"sv,         "Global"sv,      "GoSub"sv,       "GoTo"sv,
    "If"sv,        "Imp"sv,      "Implements"sv,  "In"sv,          "Input"sv,       "Integer"sv,
    "Is"sv,        "Kill"sv,     "Len"sv,         "Let"sv,         "Lib"sv,         "Like"sv,
    "Line"sv,      "Load"sv,     "Lock"sv,        "Long"sv,        "LongLong"sv,    "LongPtr"sv,
    "Loop"sv,      "LSet"sv,     "Me"sv,          "Mid"sv,         "MkDir"sv,       "Mod"sv,
    "Module"sv,    "Name"sv,     "New"sv,         "Next"sv,        "Not"sv,         "Nothing"sv,
    "Null"sv,      "Object"sv,   "On"sv,          "Open"sv,        "Option"sv,      "Optional"sv,
    "Or"sv,        "Output"sv,   "ParamArray"sv,  "Preserve"sv,    "Print"sv,       "Private"sv,
    "Property"sv,  "PtrSafe"sv,  "Public"sv,      "Put"sv,         "RaiseEvent"sv,  "Random"sv,
    "Randomize"sv, "Read"sv,     "ReDim"sv,       "Reset"sv,       "Resume"sv,      "Return"sv,
    "RmDir"sv,     "RSet"sv,     "SavePicture"sv, "SaveSetting"sv, "Seek"sv,        "Select"sv,
    "SendKeys"sv,  "Set"sv,      "SetAttr"sv,     "Shared"sv,      "Single"sv,      "Spc"sv,
    "Static"sv,    "Step"sv,     "Stop"sv,        "String"sv,      "Sub"sv,         "Tab"sv,
    "Text"sv,      "Then"sv,     "Time"sv,        "To"sv,          "True"sv,        "Type"sv,
    "TypeOf"sv,    "Unload"sv,   "Unlock"sv,      "Until"sv,       "Variant"sv,     "Wend"sv,
    "While"sv,     "Width"sv,    "With"sv,        "WithEvents"sv,  "Write"sv,       "Xor"sv,
};

// Every keyword is ASCII letters only; setting bit 5 makes letters lower case
// and turns no other byte a word may hold into a letter.
constexpr std::uint64_t kLowerCase = 0x2020202020202020u;

// A word as two 64-bit halves: its bytes set to lower case, zero past its end.
struct Packed {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Packed&) const = default;
};

constexpr std::uint64_t Bytes(const char* p, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < size && k < 8; ++k)
        value |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    return value;
}

constexpr std::uint64_t Mask(std::size_t bytes)
{
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
}

// Open addressing over the packed words: a word is looked up in a probe or
// two, which matters because nearly every word of a module is asked about.
constexpr std::size_t kSlots = 512;

constexpr std::size_t SlotOf(const Packed& word)
{
    return static_cast<std::size_t>(((word.low ^ (word.high << 7)) * 0x9E3779B97F4A7C15u) >> 55) % kSlots;
}

constexpr Packed Pack(std::uint64_t low, std::uint64_t high, std::size_t size)
{
    const std::size_t highSize = size > 8 ? size - 8 : 0;
    return {(low | kLowerCase) & Mask(size), highSize == 0 ? 0 : (high | kLowerCase) & Mask(highSize)};
}

constexpr std::array<Packed, kSlots> kTable = [] {
    std::array<Packed, kSlots> table{};
    for (const std::string_view word : kKeywords) {
        const std::size_t highSize = word.size() > 8 ? word.size() - 8 : 0;
        const std::uint64_t high = highSize == 0 ? 0 : Bytes(word.data() + 8, highSize);
        const Packed packed = Pack(Bytes(word.data(), word.size()), high, word.size());
        std::size_t at = SlotOf(packed);
        while (table[at].low != 0)
            at = (at + 1) % kSlots;
        table[at] = packed;
    }
    return table;
}();

constexpr bool Fits()
{
    for (const std::string_view word : kKeywords) {
        if (word.size() > kLongestVbaKeyword || word.size() < 2)
            return false;
        for (const char c : word)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return false;
    }
    return std::size(kKeywords) < kSlots / 2;
}
static_assert(Fits());

}  // namespace

bool IsVbaKeyword(std::string_view word)
{
    if (word.size() < 2 || word.size() > kLongestVbaKeyword)
        return false;
    char padded[16] = {};
    std::memcpy(padded, word.data(), word.size());
    return IsVbaKeywordAt(padded, word.size());
}

bool IsVbaKeywordAt(const char* word, std::size_t size)
{
    if (size < 2 || size > kLongestVbaKeyword)
        return false;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, word, 8);
    std::memcpy(&high, word + 8, 8);
    if constexpr (std::endian::native == std::endian::big) {
        low = __builtin_bswap64(low);
        high = __builtin_bswap64(high);
    }
    const Packed packed = Pack(low, high, size);
    for (std::size_t at = SlotOf(packed); kTable[at].low != 0; at = (at + 1) % kSlots)
        if (kTable[at] == packed)
            return true;
    return false;
}

}  // namespace vintrel
