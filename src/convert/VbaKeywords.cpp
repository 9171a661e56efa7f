#include "convert/VbaKeywords.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vintrel {
namespace {

struct Entry {
    std::string_view word;
    std::uint8_t use;
    std::uint8_t opens = 0;
    VbaLead lead = VbaLead::None;
};

constexpr std::uint8_t R = kReservedWord;
constexpr std::uint8_t S = kStatementWord;

// The language's reserved words are keywords wherever they stand: its statement
// and marker keywords, operators, reserved names and special forms, types,
// literals and the words it keeps for later. Property and Object are added: the
// grammar uses them as reserved words though its list leaves them out. Rem is
// left out (it opens a comment where a statement starts and is an ordinary
// word elsewhere), and so are Attribute and the VB_ names, which belong to the
// exported file and never show in the code window.
constexpr Entry kEntries[] = {
    {"Abs", R},
    {"AddressOf", R},
    {"And", R},
    {"Any", R},
    {"Array", R},
    {"As", R},
    {"Boolean", R},
    {"ByRef", R},
    {"Byte", R},
    {"ByVal", R},
    {"Call", R},
    {"Case", R},
    {"CBool", R},
    {"CByte", R},
    {"CCur", R},
    {"CDate", R},
    {"CDbl", R},
    {"CDec", R},
    {"CDecl", R},
    {"CInt", R},
    {"Circle", R},
    {"CLng", R},
    {"CLngLng", R},
    {"CLngPtr", R},
    {"Close", R},
    {"Const", R},
    {"CSng", R},
    {"CStr", R},
    {"Currency", R},
    {"CVar", R},
    {"CVErr", R},
    {"Date", R},
    {"Debug", R},
    {"Decimal", R},
    {"Declare", R, kDeclareClause},
    {"DefBool", R},
    {"DefByte", R},
    {"DefCur", R},
    {"DefDate", R},
    {"DefDbl", R},
    {"DefDec", R},
    {"DefInt", R},
    {"DefLng", R},
    {"DefLngLng", R},
    {"DefLngPtr", R},
    {"DefObj", R},
    {"DefSng", R},
    {"DefStr", R},
    {"DefVar", R},
    {"Dim", R},
    {"Do", R},
    {"DoEvents", R},
    {"Double", R},
    {"Each", R},
    {"Else", R, 0, VbaLead::Separator},
    {"ElseIf", R},
    {"Empty", R},
    {"End", R, 0, VbaLead::End},
    {"EndIf", R},
    {"Enum", R, 0, VbaLead::Block},
    {"Eqv", R},
    {"Erase", R},
    {"Event", R},
    {"Exit", R},
    {"False", R},
    {"Fix", R},
    {"For", R, kForClause},
    {"Friend", R, 0, VbaLead::Modifier},
    {"Function", R},
    {"Get", R},
    {"Global", R, 0, VbaLead::Modifier},
    {"GoSub", R},
    {"GoTo", R},
    {"If", R},
    {"Imp", R},
    {"Implements", R},
    {"In", R},
    {"Input", R},
    {"InputB", R},
    {"Int", R},
    {"Integer", R},
    {"Is", R},
    {"LBound", R},
    {"Len", R},
    {"LenB", R},
    {"Let", R},
    {"Like", R},
    {"Lock", R},
    {"Long", R},
    {"LongLong", R},
    {"LongPtr", R},
    {"Loop", R},
    {"LSet", R},
    {"Me", R},
    {"Mod", R},
    {"New", R},
    {"Next", R},
    {"Not", R},
    {"Nothing", R},
    {"Null", R},
    {"Object", R},
    {"On", R, kOnClause},
    {"Open", R, kOpenClause},
    {"Option", R, kOptionClause},
    {"Optional", R},
    {"Or", R},
    {"ParamArray", R},
    {"Preserve", R},
    {"Print", R},
    {"Private", R, 0, VbaLead::Modifier},
    {"Property", R},
    {"PSet", R},
    {"Public", R, 0, VbaLead::Modifier},
    {"Put", R},
    {"RaiseEvent", R},
    {"ReDim", R},
    {"Resume", R},
    {"Return", R},
    {"RSet", R},
    {"Scale", R},
    {"Seek", R},
    {"Select", R},
    {"Set", R},
    {"Sgn", R},
    {"Shared", R},
    {"Single", R},
    {"Spc", R},
    {"Static", R, 0, VbaLead::Modifier},
    {"Stop", R},
    {"String", R},
    {"Sub", R},
    {"Tab", R},
    {"Then", R, 0, VbaLead::Separator},
    {"To", R},
    {"True", R},
    {"Type", R, 0, VbaLead::Block},
    {"TypeOf", R},
    {"UBound", R},
    {"Unlock", R},
    {"Until", R},
    {"Variant", R},
    {"Wend", R},
    {"While", R},
    {"With", R},
    {"WithEvents", R},
    {"Write", R},
    {"Xor", R},
    // The words the language does not reserve but whose statements it defines:
    // keywords as the statement's first word (Reset closes every file, Name
    // renames one, Line Input, Width #, the Mid statement, Error), names
    // anywhere else. The procedures of the language's library (Kill, MkDir,
    // FileCopy, SaveSetting, Randomize, Beep, Load...) are names everywhere.
    {"Error", S | kOnClause},
    {"Line", S},
    {"Mid", S},
    {"MidB", S},
    {"Name", S},
    {"Reset", S},
    {"Width", S},
    // The words of one statement's clauses.
    {"Access", kOpenClause},
    {"Alias", kDeclareClause},
    {"Append", kOpenClause},
    {"Base", kOptionClause},
    {"Binary", kOptionClause | kOpenClause},
    {"Compare", kOptionClause},
    {"Database", kOptionClause},
    {"Explicit", kOptionClause},
    {"Lib", kDeclareClause},
    {"Module", kOptionClause},
    {"Output", kOpenClause},
    {"PtrSafe", kDeclareClause},
    {"Random", kOpenClause},
    {"Read", kOpenClause},
    {"Step", kForClause},
    {"Text", kOptionClause},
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

struct Table {
    std::array<Packed, kSlots> words{};
    std::array<VbaWord, kSlots> meanings{};
};

constexpr Table kTable = [] {
    Table table;
    for (const Entry& entry : kEntries) {
        const std::string_view word = entry.word;
        const std::size_t highSize = word.size() > 8 ? word.size() - 8 : 0;
        const std::uint64_t high = highSize == 0 ? 0 : Bytes(word.data() + 8, highSize);
        const Packed packed = Pack(Bytes(word.data(), word.size()), high, word.size());
        std::size_t at = SlotOf(packed);
        while (table.words[at].low != 0)
            at = (at + 1) % kSlots;
        table.words[at] = packed;
        table.meanings[at] = {entry.use, entry.opens, entry.lead};
    }
    return table;
}();

constexpr bool Fits()
{
    for (const Entry& entry : kEntries) {
        if (entry.word.size() > kLongestVbaKeyword || entry.word.size() < 2 || entry.use == 0)
            return false;
        for (const char c : entry.word)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return false;
    }
    return std::size(kEntries) < kSlots / 2;
}
static_assert(Fits());

}  // namespace

VbaWord LookUpVbaWord(std::string_view word)
{
    if (word.size() < 2 || word.size() > kLongestVbaKeyword)
        return {};
    char padded[16] = {};
    std::memcpy(padded, word.data(), word.size());
    return VbaWordAt(padded, word.size());
}

VbaWord VbaWordAt(const char* word, std::size_t size)
{
    if (size < 2 || size > kLongestVbaKeyword)
        return {};
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, word, 8);
    std::memcpy(&high, word + 8, 8);
    if constexpr (std::endian::native == std::endian::big) {
        low = __builtin_bswap64(low);
        high = __builtin_bswap64(high);
    }
    const Packed packed = Pack(low, high, size);
    for (std::size_t at = SlotOf(packed); kTable.words[at].low != 0; at = (at + 1) % kSlots)
        if (kTable.words[at] == packed)
            return kTable.meanings[at];
    return {};
}

}  // namespace vintrel
