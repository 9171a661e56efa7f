#pragma once
// The words the code window sets in its keyword colour. The reserved words are
// keywords wherever they stand; the others are keywords only where a statement
// gives them their meaning (Name as the first word, Database after Option
// Compare, Access in an Open statement) and names everywhere else, so that a
// procedure, a parameter or a field may be called Name, Reset or Text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vintrel {

// A byte that may stand in a name: ASCII letters, digits and the underscore,
// and every byte of a character beyond ASCII.
constexpr bool IsVbaNameByte(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

// A byte that starts a double-byte character in Shift-JIS.
constexpr bool IsShiftJisLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest keyword, in bytes: a longer word is none.
inline constexpr std::size_t kLongestVbaKeyword = 11;

// Where a word is a keyword, as bits.
enum VbaWordUse : std::uint8_t {
    kReservedWord = 1,    // everywhere but as a member or in brackets
    kStatementWord = 2,   // as the first word of a statement (Name, Reset, Line), unless '=' follows
    kOptionClause = 4,    // in an Option statement (Compare, Database, Explicit)
    kOpenClause = 8,      // in an Open statement (Binary, Access, Read)
    kDeclareClause = 16,  // in a Declare statement (PtrSafe, Lib, Alias)
    kForClause = 32,      // in a For statement (Step)
    kOnClause = 64,       // in an On statement (Error)
};

// What a word does to the words after it when it leads a statement.
enum class VbaLead : std::uint8_t {
    None,
    Modifier,   // Public, Private...: the next word leads in its place
    End,        // End: an End Type or End Enum closes the block
    Block,      // Type, Enum: a block of field names follows
    Separator,  // Then, Else: a statement starts after it (a one-line If)
};

struct VbaWord {
    std::uint8_t use = 0;    // VbaWordUse bits; 0 for a word that is no keyword
    std::uint8_t opens = 0;  // leading a statement: the clauses that are keywords in it
    VbaLead lead = VbaLead::None;
};

// The word, in any letter case.
VbaWord LookUpVbaWord(std::string_view word);

// The same for a word of size bytes at word, when 16 bytes from word on may be
// read (what follows the word is not looked at): the converter's form.
VbaWord VbaWordAt(const char* word, std::size_t size);

}  // namespace vintrel
