/*
 * Turns source text into an HTML fragment in one pass over its bytes. ConvertSourceToHtml is the
 * way in: without SyntaxColor it runs its own loop, which knows only the place in the line and the
 * marks that are open; with it, ConvertVba takes the whole text, gathers bytes into words and
 * colours those that LookUpVbaWord and the state of the statement make keywords. Both loops open
 * the column-one marks at a line's first byte and close them at a CR, while only an LF restarts
 * the position count, so the two are made for lines that end in CR LF.
 */
#include "ReferenceConverter.h"

#include <cstdint>

#include "convert/VbaKeywords.h"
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

// Every line number VBA takes (a Long) has at most 10 digits; a longer run of
// digits is no label.
bool IsLineNumber(std::string_view word)
{
    if (word.size() > kLongestVbaKeyword)
        return false;
    for (const char ch : word)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

bool IsRem(std::string_view word)
{
    if (word.size() != 3)
        return false;
    std::string lower(word);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower == "rem";
}

// The syntax mode, one byte at a time, looking ahead to the end of each word.
std::string ConvertVba(std::string_view text, const TConvertOptions& options)
{
    std::string output;
    std::uint64_t linePosition = 0;
    bool columnOneMark = false;
    bool comment = false;  // also while CommentColor is off: it still hides strings and keywords
    bool inString = false;
    bool inBracket = false;
    bool statementStart = true;
    bool continuation = false;
    // The statement's words so far: the clauses that are keywords in it,
    // modifiers or End before, and the fields of a Type or Enum block.
    std::uint8_t clauses = 0;
    bool afterModifier = false;
    bool afterEnd = false;
    bool inBlock = false;
    const bool shiftJis = options.Encoding == TSourceEncoding::ShiftJis;
    const std::string green = "<font color=\"#006600\">";
    const std::string blue = "<font color=\"#000099\">";
    // inBlock is left alone: the fields of a block run over many statements, and only its End line
    // closes it.
    const auto newStatement = [&] {
        statementStart = true;
        clauses = 0;
        afterModifier = afterEnd = false;
    };
    // Moves the statement's state past one word. At the start, or after a modifier, the word
    // decides which clause words count from here on: with Private as a Modifier and Type as a
    // Block, Private Type sets inBlock at the second word.
    const auto followLead = [&](const VbaWord& meaning, bool atStart) {
        if (atStart || afterModifier) {
            clauses = meaning.opens;
            afterModifier = meaning.lead == VbaLead::Modifier;
            afterEnd = atStart && meaning.lead == VbaLead::End;
            if (meaning.lead == VbaLead::Block)
                inBlock = true;
            return;
        }
        // End and a Block word side by side close the block; afterEnd is dropped after one word,
        // so a Block word further on does not count.
        if (afterEnd && meaning.lead == VbaLead::Block)
            inBlock = false;
        afterEnd = false;
    };
    // The word needs no escaping: the characters that Escaped replaces are no word bytes and lie
    // below 0x40, where trail bytes begin. Inside a coloured column-one mark the word is blue
    // already and gets no second font tag.
    const auto keywordSpan = [&](std::string_view word) {
        if (columnOneMark && options.ColColor)
            return std::string(word);
        return blue + std::string(word) + "</font>";
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        ++linePosition;
        // The count passes 1 once a line, so a line that begins with a blank gets no mark.
        if (linePosition == 1 && static_cast<unsigned char>(ch) > 0x20 && !columnOneMark) {
            if (options.ColBold)
                output += "<b>";
            if (options.ColColor)
                output += "<font color=\"#000099\">";
            columnOneMark = true;
        }
        // Waits for the first byte after the LF, so that the reopened comment colour lies inside
        // the new line's column-one marks.
        if (continuation && ch != '\n') {
            continuation = false;
            comment = true;
            if (options.CommentColor)
                output += green;
        }
        if (ch == '\r') {
            // Only a space and an underscore right before the CR carry the comment on; with a
            // blank after the underscore it ends here.
            const bool continues = comment && i >= 2 && text[i - 1] == '_' && text[i - 2] == ' ';
            if (comment && options.CommentColor)
                output += "</font>";
            if (columnOneMark)
                output += NestedColumnOneClose(options);
            output += "<br>\r\n";
            columnOneMark = comment = inString = inBracket = false;
            newStatement();
            continuation = continues;
            ++i;
            continue;
        }
        if (ch == '\n') {
            // The line break was written at the CR; an LF without one writes nothing and leaves a
            // comment and the marks open.
            linePosition = 0;
            inString = inBracket = false;
            newStatement();
            ++i;
            continue;
        }
        if (comment || inString) {
            // In a doubled quote the first ends the string and the second opens it again, with
            // nothing between them to be read as code.
            if (inString && ch == '"')
                inString = false;
            output += Escaped(ch, options);
            ++i;
            continue;
        }
        // A # further along, as in a date literal, is an ordinary byte.
        const bool directive = ch == '#' && statementStart;
        if (IsWordByte(ch) || directive) {
            std::size_t end = directive ? i + 1 : i;
            bool trail = false;
            while (end < text.size()) {
                // In Shift-JIS the pair 0x83 0x5B is one character: 0x83 sets trail, and 0x5B is
                // then taken as its second half. Without this it would end the word and count as
                // an opening bracket.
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
            // After a dot or an exclamation mark, or in brackets, a word is a name even if it is
            // spelt like a keyword.
            const bool name = (i > 0 && (text[i - 1] == '.' || text[i - 1] == '!')) || inBracket;
            const bool remEnds = end == text.size() || text[end] == ' ' || text[end] == '\t' ||
                                 text[end] == '\r' || text[end] == '\n';
            const bool atStart = statementStart;
            statementStart = false;
            if (directive) {
                followLead({}, atStart);
                output += (LookUpVbaWord(word.substr(1)).use & kReservedWord) != 0 ? keywordSpan(word)
                                                                                   : std::string(word);
            } else if (name) {
                followLead({}, atStart);
                output += word;
            } else if (atStart && IsRem(word) && remEnds) {
                comment = true;
                if (options.CommentColor)
                    output += green;
                output += word;
            } else if (atStart && IsLineNumber(word)) {
                // In 10 Rem x the number leaves the statement at its start, so Rem still opens a
                // comment.
                statementStart = true;
                output += word;
            } else {
                const VbaWord meaning = LookUpVbaWord(word);
                // Tested before followLead replaces clauses, so a word is judged by the words
                // before it and not by what it opens itself.
                const bool keyword = (meaning.use & kReservedWord) != 0 ||
                                     ((meaning.use & kStatementWord) != 0 && atStart && !inBlock) ||
                                     (meaning.use & clauses) != 0;
                followLead(meaning, atStart);
                output += keyword ? keywordSpan(word) : std::string(word);
            }
            // The first byte is counted already: Dim in column one adds 2 and brings the count
            // from 1 to 3.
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
        // In a named argument such as Key:=1 the equals sign ends this start again, so the value
        // is not taken for a lead word.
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
