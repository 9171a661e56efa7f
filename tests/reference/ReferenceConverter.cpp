#include "ReferenceConverter.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "shared/IntegerSyntax.h"

namespace vintrel::reference {

namespace {

// What a byte writes when it is only itself (or, for a tab, a run of blanks).
std::string Escaped(char ch, const TConvertOptions& options)
{
    switch (ch) {
    case ' ':
        return "&nbsp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\t': {
        std::string blanks;
        // A width of zero or less writes nothing for the tab.
        for (std::int32_t n = StrToInt(options.TabSpace); n > 0; --n)
            blanks += "&nbsp;";
        return blanks;
    }
    default:
        return std::string(1, ch);
    }
}

// The syntax mode nests the column-1 tags.
std::string NestedColumnOneClose(const TConvertOptions& options)
{
    // The bold tag is opened before the font tag, so the font must be closed first.
    return std::string(options.ColColor ? "</font>" : "") + (options.ColBold ? "</b>" : "");
}

bool IsWordByte(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           byte >= 0x80;
}

bool IsLeadByte(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The syntax mode's words, from the language's rules, kept apart from the
// converter's own table so that a wrong row there shows as a difference here.
// All in lower case.

// Reserved: keywords wherever they stand but as members and in brackets.
const std::set<std::string> kReserved = {
    // statements and declarations
    "call", "case", "close", "const", "declare", "defbool", "defbyte", "defcur", "defdate", "defdbl", "defint",
    "deflng", "deflnglng", "deflngptr", "defobj", "defsng", "defstr", "defvar", "dim", "do", "else", "elseif",
    "end", "endif", "enum", "erase", "event", "exit", "for", "friend", "function", "get", "global", "gosub",
    "goto", "if", "implements", "input", "let", "lock", "loop", "lset", "next", "on", "open", "option", "print",
    "private", "public", "put", "raiseevent", "redim", "resume", "return", "rset", "seek", "select", "set",
    "static", "stop", "sub", "type", "unlock", "wend", "while", "with", "write",
    // inside statements
    "any", "as", "byref", "byval", "each", "in", "new", "shared", "until", "withevents", "optional", "paramarray",
    "preserve", "spc", "tab", "then", "to",
    // operators
    "addressof", "and", "eqv", "imp", "is", "like", "mod", "not", "or", "typeof", "xor",
    // names and forms the language gives meaning
    "abs", "cbool", "cbyte", "ccur", "cdate", "cdbl", "cdec", "cint", "clng", "clnglng", "clngptr", "csng", "cstr",
    "cvar", "cverr", "date", "debug", "doevents", "fix", "int", "len", "lenb", "me", "pset", "scale", "sgn",
    "string", "array", "circle", "inputb", "lbound", "ubound",
    // types and literals
    "boolean", "byte", "currency", "double", "integer", "long", "longlong", "longptr", "single", "variant", "true",
    "false", "nothing", "empty", "null",
    // kept for later
    "cdecl", "decimal", "defdec",
    // used as reserved words though the list leaves them out
    "property", "object"};

// Not reserved, but the first word of a statement the language defines;
// followed by '=' it is a variable being assigned.
const std::set<std::string> kStatementHeads = {"error", "line", "mid", "midb", "name", "reset", "width"};

// The words that are keywords only inside the statement a word leads.
const std::map<std::string, std::set<std::string>> kClauses = {
    {"option", {"compare", "binary", "text", "database", "base", "explicit", "module"}},
    {"open", {"append", "binary", "output", "random", "access", "read"}},
    {"declare", {"ptrsafe", "lib", "alias"}},
    {"for", {"step"}},
    {"on", {"error"}}};

// Before the word that leads a declaration.
const std::set<std::string> kModifiers = {"public", "private", "friend", "global", "static"};

std::string Lower(std::string_view word)
{
    std::string lower(word);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

bool IsDigits(std::string_view word)
{
    for (const char ch : word)
        if (ch < '0' || ch > '9')
            return false;
    return !word.empty();
}

// The syntax mode, statement by statement, one byte at a time and looking
// ahead as far as a token needs.
std::string ConvertVba(std::string_view text, const TConvertOptions& options)
{
    std::string output;
    std::uint64_t linePosition = 0;
    bool columnOneMark = false;
    bool comment = false;  // also while CommentColor is off: it still hides strings and keywords
    bool inString = false;
    bool inBracket = false;
    bool statementStart = true;
    bool commentGoesOn = false;
    bool statementGoesOn = false;
    // The statement so far: the word that leads it (after any modifiers),
    // whether only modifiers came yet, whether it is an End; and whether the
    // lines are the fields of a Type or an Enum.
    std::string lead;
    bool afterModifier = false;
    bool afterEnd = false;
    bool inBlock = false;
    const bool shiftJis = options.Encoding == TTextEncoding::ShiftJis;
    const std::string green = "<font color=\"#006600\">";
    const std::string blue = "<font color=\"#000099\">";
    const auto newStatement = [&] {
        statementStart = true;
        lead.clear();
        afterModifier = afterEnd = false;
    };
    // word: the token's word in lower case, or empty for a name.
    const auto follow = [&](const std::string& word, bool atStart) {
        if (atStart || afterModifier) {
            lead = word;
            afterModifier = kModifiers.count(word) != 0;
            afterEnd = atStart && word == "end";
            if (word == "type" || word == "enum")
                inBlock = true;
            return;
        }
        if (afterEnd && (word == "type" || word == "enum"))
            inBlock = false;
        afterEnd = false;
    };
    const auto span = [&](std::string_view token, bool keyword) {
        std::string escaped;
        for (const char ch : token)
            escaped += Escaped(ch, options);
        if (!keyword || (columnOneMark && options.ColColor))
            return escaped;
        return blue + escaped + "</font>";
    };
    const auto goesOn = [&](std::size_t end) {
        return end >= 2 && text[end - 1] == '_' && text[end - 2] == ' ' && !comment && !inString && !inBracket;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        ++linePosition;
        if (linePosition == 1 && static_cast<unsigned char>(ch) > 0x20 && !columnOneMark) {
            if (options.ColBold)
                output += "<b>";
            if (options.ColColor)
                output += "<font color=\"#000099\">";
            columnOneMark = true;
        }
        if (commentGoesOn && ch != '\n') {
            commentGoesOn = false;
            comment = true;
            if (options.CommentColor)
                output += green;
        }
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r') {
                commentGoesOn = comment && i >= 2 && text[i - 1] == '_' && text[i - 2] == ' ';
                statementGoesOn = goesOn(i);
                if (comment && options.CommentColor)
                    output += "</font>";
                if (columnOneMark)
                    output += NestedColumnOneClose(options);
                output += "<br>\r\n";
                columnOneMark = comment = false;
            } else {
                linePosition = 0;
                if (i == 0 || text[i - 1] != '\r')
                    statementGoesOn = goesOn(i);
            }
            inString = inBracket = false;
            if (!statementGoesOn)
                newStatement();
            ++i;
            continue;
        }
        if (comment || inString) {
            if (inString && ch == '"')
                inString = false;
            output += Escaped(ch, options);
            ++i;
            continue;
        }
        if (inBracket && !IsWordByte(ch) && ch != ']') {
            output += Escaped(ch, options);
            ++i;
            continue;
        }
        const bool directive = ch == '#' && statementStart;
        if (IsWordByte(ch) || directive) {
            std::size_t end = directive ? i + 1 : i;
            bool trail = false;
            while (end < text.size()) {
                if (trail && IsTrailByte(text[end])) {
                    trail = false;
                    ++end;
                    continue;
                }
                if (!IsWordByte(text[end]))
                    break;
                trail = shiftJis && IsLeadByte(text[end]);
                ++end;
            }
            const std::string_view word = text.substr(i, end - i);
            // A type character belongs to the name before it; '!', '&' and
            // '^' before a name or a bracket are a bang, a concatenation, a power.
            if (end < text.size() && std::string_view("%&^!#@$").find(text[end]) != std::string_view::npos) {
                const bool operatorToo = std::string_view("!&^").find(text[end]) != std::string_view::npos;
                if (!operatorToo || end + 1 == text.size() || (!IsWordByte(text[end + 1]) && text[end + 1] != '['))
                    ++end;
            }
            const std::string_view token = text.substr(i, end - i);
            const bool typed = token.size() > word.size();
            const bool name = (i > 0 && (text[i - 1] == '.' || text[i - 1] == '!')) || inBracket;
            const bool remEnds = end == text.size() || text[end] == ' ' || text[end] == '\t' ||
                                 text[end] == '\r' || text[end] == '\n';
            const bool atStart = statementStart;
            statementStart = false;
            const std::string lower = Lower(word);
            if (directive) {
                follow("", atStart);
                output += span(token, kReserved.count(lower.substr(1)) != 0);
            } else if (name) {
                follow("", atStart);
                output += span(token, false);
            } else if (atStart && !typed && lower == "rem" && remEnds) {
                comment = true;
                if (options.CommentColor)
                    output += green;
                output += token;
            } else if (atStart && !typed && IsDigits(word) && word.size() <= 11) {
                // A line number labels its line.
                statementStart = true;
                output += token;
            } else {
                const bool reserved = kReserved.count(lower) != 0;
                const auto clauses = kClauses.find(lead);
                const bool clause = clauses != kClauses.end() && clauses->second.count(lower) != 0;
                bool head = atStart && !inBlock && kStatementHeads.count(lower) != 0;
                if (head && !reserved && !clause) {
                    std::size_t next = end;
                    while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
                        ++next;
                    if (next < text.size() && text[next] == '=')
                        head = false;  // a variable of that name, being assigned
                }
                follow(lower, atStart);
                output += span(token, reserved || head || clause);
                if (lower == "then" || lower == "else")
                    newStatement();  // the statement of a one-line If
            }
            linePosition += end - i - 1;
            i = end;
            continue;
        }
        switch (ch) {
        case '"':
            inString = true;
            break;
        case '\'':
            comment = true;
            if (options.CommentColor)
                output += green;
            break;
        case '[':
            inBracket = true;
            break;
        case ']':
            inBracket = false;
            break;
        default:
            break;
        }
        if (ch == ':')
            newStatement();
        else if (ch != ' ' && ch != '\t')
            statementStart = false;
        output += Escaped(ch, options);
        ++i;
    }
    if (comment && options.CommentColor)
        output += "</font>";
    if (columnOneMark)
        output += NestedColumnOneClose(options);
    return output;
}

}  // namespace

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options)
{
    if (options.SyntaxColor)
        return ConvertVba(text, options);
    std::string output;
    std::uint64_t linePosition = 0;
    bool columnOneMark = false;
    bool commentMark = false;

    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        std::string piece;
        ++linePosition;

        if (linePosition == 1 && byte > 0x20 && !columnOneMark) {
            if (options.ColBold)
                piece += "<b>";
            if (options.ColColor)
                piece += "<font color=\"#000099\">";
            columnOneMark = true;
        }

        switch (byte) {
        case 0x0D:
            if (columnOneMark) {
                // Here the tags close in the order they were opened, unlike in
                // NestedColumnOneClose.
                if (options.ColBold)
                    piece += "</b>";
                if (options.ColColor)
                    piece += "</font>";
                columnOneMark = false;
            }
            if (commentMark) {
                piece += "</font><br>";
                commentMark = false;
            } else {
                piece += "<br>";
            }
            piece += "\r\n";
            break;
        case 0x0A:
            linePosition = 0;
            break;
        case 0x20:
            piece += "&nbsp;";
            break;
        case '<':
            piece += "&lt;";
            break;
        case '>':
            piece += "&gt;";
            break;
        case '&':
            piece += "&amp;";
            break;
        case 0x22:
            piece += "&quot;";
            break;
        case 0x09:
            for (std::int32_t n = StrToInt(options.TabSpace); n > 0; --n)
                piece += "&nbsp;";
            break;
        case 0x27:
            // Further apostrophes in the line open nothing, and the mark comes before the first
            // one, which so takes the colour. Strings are not tracked in this loop: an apostrophe
            // inside one opens a mark as well.
            if (options.CommentColor && !commentMark) {
                piece += "<font color=\"#006600\">";
                commentMark = true;
            }
            piece += '\'';
            break;
        default:
            piece += ch;
            break;
        }

        output += piece;
    }

    // Whatever the last line left open is closed as its CR would have closed it.
    if (columnOneMark) {
        if (options.ColBold)
            output += "</b>";
        if (options.ColColor)
            output += "</font>";
    }
    if (commentMark)
        output += "</font>";
    return output;
}

}  // namespace vintrel::reference
