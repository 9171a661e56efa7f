/*
 * Turns source text into an HTML fragment one byte at a time, simply enough to serve as the
 * yardstick in comparisons. What passes from byte to byte is the position in the line and two
 * marks that tell whether column 1 and a comment are open.
 */
#include "ReferenceConverter.h"

#include <cstdint>

#include "shared/IntegerSyntax.h"

namespace vintrel::reference {

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options)
{
    std::string output;
    // Counts the bytes since the last LF. CR does not reset it, so in "a\rb" the b stands at
    // position 3.
    std::uint64_t linePosition = 0;
    bool columnOneMark = false;
    bool commentMark = false;

    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        std::string piece;
        ++linePosition;

        // The unsigned byte matters: 0x82 opens column 1, while blanks, tabs and control bytes do
        // not.
        if (linePosition == 1 && byte > 0x20 && !columnOneMark) {
            if (options.ColBold)
                piece += "<b>";
            if (options.ColColor)
                piece += "<font color=\"#000099\">";
            // Set even with both options off; the closing side tests them again.
            columnOneMark = true;
        }

        switch (byte) {
        case 0x0D:
            if (columnOneMark) {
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
            // Parsed at each tab, so a bad width throws only if the text has one. Zero or less
            // writes nothing.
            for (std::int32_t n = StrToInt(options.TabSpace); n > 0; --n)
                piece += "&nbsp;";
            break;
        case 0x27:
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
