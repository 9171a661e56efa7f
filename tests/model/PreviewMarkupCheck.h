/*
 * Reads preview markup back in two ways and makes input to try it on. PreviewMarkupFault walks the
 * markup once against a small fixed grammar and stops at the first departure, returning it as a
 * message; an empty string means acceptance. PreviewShownText repeats none of those checks and
 * leans on the shape the other accepts, so tests look at the fault before they trust the text.
 * RandomHtml supplies broken documents to be converted and then checked. Nothing is shared between
 * the three, and the caller's random generator is the only state that moves.
 */
#pragma once
// What the preview's markup may hold, read back: for the tests and the fuzz
// target alike. Plain C++.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace vintrel::test {

// The text the markup shows: <br> as LF, references as their characters.
// The markup is taken to be well formed (see PreviewMarkupFault).
inline std::string PreviewShownText(std::string_view markup)
{
    std::string text;
    // The first '>' closes the block's opening tag, so the scan starts with the first byte of
    // content.
    for (std::size_t at = markup.find('>') + 1; at < markup.size();) {
        if (markup[at] == '<') {
            const std::size_t end = markup.find('>', at);
            // Span tags and the closing </div> pass without output; only this exact spelling of a
            // break yields a character.
            if (markup.substr(at, end + 1 - at) == "<br>")
                text += '\n';
            at = end + 1;
        } else if (markup[at] == '&') {
            const std::size_t end = markup.find(';', at);
            const std::string_view name = markup.substr(at, end + 1 - at);
            // A no-break space is what remains once the other three references are ruled out, as
            // the checker admits just four.
            text += name == "&lt;" ? "<" : name == "&gt;" ? ">" : name == "&amp;" ? "&" : "\u00A0";
            at = end + 1;
        } else {
            text += markup[at++];
        }
    }
    return text;
}

// What is wrong with markup, or empty: after the block's opening, only text
// with the four references, <br> and runs of <span style> that hold text and
// no other tag, each style the formats it can have in their order; the
// block's closing last; valid UTF-8 without control characters.
inline std::string PreviewMarkupFault(std::string_view markup)
{
    // The prefix stops where the face names begin, so the faces themselves are not compared here.
    if (!markup.starts_with("<div style=\"font-family: ") || !markup.ends_with("</div>"))
        return "not in the block";
    // The face names are in single quotes, so the first "> is the end of the opening tag. The 6
    // below is the length of </div>.
    const std::size_t opening = markup.find("\">") + 2;
    const std::string_view body = markup.substr(opening, markup.size() - opening - 6);
    // The order is the rule: a style's parts must follow it. The longer underline line-through has
    // to stand before plain underline, since matching is by prefix; the other way round, underline
    // would match first and leave " line-through" behind as a fault.
    static constexpr std::string_view kParts[] = {"font-weight: bold",
                                                  "font-style: italic",
                                                  "text-decoration: underline line-through",
                                                  "text-decoration: underline",
                                                  "text-decoration: line-through",
                                                  "color: #",
                                                  "background-color: #"};
    bool inRun = false;
    for (std::size_t at = 0; at < body.size();) {
        const std::string_view rest = body.substr(at);
        const auto byte = static_cast<unsigned char>(body[at]);
        if (rest.starts_with("<br>")) {
            // Formats do not span lines: a run has to end before the break and a new one start
            // after it.
            if (inRun)
                return "a line break inside a run";
            at += 4;
        } else if (rest.starts_with("</span>")) {
            if (!inRun)
                return "a run's end without its start";
            inRun = false;
            at += 7;
        } else if (rest.starts_with("<span style=\"")) {
            if (inRun)
                return "a run inside a run";
            const std::size_t end = rest.find("\">");
            if (end == std::string_view::npos)
                return "an unended run";
            // 13 is the length of the tag's start up to and including the opening quote, and end
            // is counted from the same '<'.
            std::string_view style = rest.substr(13, end - 13);
            std::size_t part = 0;
            while (!style.empty()) {
                // The index only moves forward, so a part that is repeated or out of order is
                // never found again. In "color: #000000; font-weight: bold" the colour is entry 5,
                // the search goes on from 6, runs to 7 and reports the style.
                while (part < std::size(kParts) && !style.starts_with(kParts[part]))
                    ++part;
                if (part == std::size(kParts))
                    return "a style no run has: " + std::string(style);
                std::size_t length = kParts[part].size();
                if (kParts[part].ends_with('#')) {
                    for (std::size_t k = 0; k < 6; ++k) {
                        // Past the end of the style a blank stands in for the digit, so a short
                        // value fails without reading beyond the view: "color: #12345" has 13
                        // characters, and the sixth digit would be at index 13. Lower-case digits
                        // fail as well.
                        const char c = length + k < style.size() ? style[length + k] : ' ';
                        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                            return "a colour not written as #RRGGBB";
                    }
                    length += 6;
                }
                // Entries 2 to 4 are alternatives, so any of them leads straight to the colours at
                // 5.
                part = part >= 2 && part <= 4 ? 5 : part + 1;  // one text-decoration at most
                style.remove_prefix(length);
                // A seventh colour digit is caught here: it is left over after the six and is no
                // separator.
                if (style.starts_with("; "))
                    style.remove_prefix(2);
                else if (!style.empty())
                    return "parts of a style not apart";
            }
            if (rest.substr(0, end).find('<', 1) != std::string_view::npos)
                return "a '<' inside a tag";
            inRun = true;
            at += end + 2;
        } else if (byte == '<' || byte == '>') {
            // Reached by a '<' that starts none of the three tags above, and by any '>' outside a
            // tag. The position counts from the start of the body, not of the markup.
            return "a raw '<' or '>' at " + std::to_string(at);
        } else if (byte == '&') {
            bool known = false;
            for (const std::string_view name : {"&lt;", "&gt;", "&amp;", "&nbsp;"}) {
                // The view rest stays put while at advances, and no name is a prefix of another,
                // so at most one matches.
                if (rest.starts_with(name)) {
                    known = true;
                    at += name.size();
                }
            }
            if (!known)
                return "a reference the markup never writes";
        } else if (byte < 0x20 && byte != ' ') {
            // Tab, CR and LF count too: a line end has to be written as <br>.
            return "a control character";
        } else if (byte < 0x80) {
            ++at;
        } else {
            // The lead byte gives the length, so 日 (E6 97 A5) takes 3. Continuation bytes, and C0
            // and C1, which could only start overlong forms, get 0 and are refused.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
            // The length is tested before the following bytes are read: E3 81 at the very end
            // needs 3 bytes and has 2.
            if (length == 0 || at + length > body.size())
                return "no UTF-8";
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(body[at + k]) & 0xC0) != 0x80)
                    return "no UTF-8";
            }
            // C2 80 to C2 9F encode the controls U+0080 to U+009F; C2 A0, the no-break space,
            // passes.
            if (byte == 0xC2 && static_cast<unsigned char>(body[at + 1]) < 0xA0)
                return "a control character";
            at += length;
        }
    }
    return inRun ? "an unended run" : "";
}

// Broken HTML of up to maxSize bytes, drawn from pieces of tags and text, a
// few pieces dominating each document.
inline std::string RandomHtml(std::mt19937& random, std::size_t maxSize)
{
    // Some pieces are only parts of a tag or a character, so neighbours can join into forms not
    // listed, as "<" and "x" do.
    static const char* const kPieces[] = {"<table>",
                                          "<tr>",
                                          "<td>",
                                          "</td>",
                                          "</table>",
                                          "<b>",
                                          "</b>",
                                          "<i>",
                                          "</i>",
                                          "<u>",
                                          "</u>",
                                          "<s>",
                                          "</s>",
                                          "<div>",
                                          "</div>",
                                          "<div style=\"color: #123456\">",
                                          "<span style=\"background-color: red\">",
                                          "</span>",
                                          "<font color=\"#006600\">",
                                          "<font face=\"x\">",
                                          "</font>",
                                          "<br>",
                                          "<br/>",
                                          "< b>",
                                          "</ b>",
                                          "<\"img\">",
                                          "<'table'>",
                                          "<&#116;able>",
                                          "<p style=\"margin-top:9000000px\">",
                                          "<pre>",
                                          "<h1>",
                                          "<!--",
                                          "-->",
                                          "<embed>",
                                          "<wbr>",
                                          "<?",
                                          "x",
                                          "xxxxxxxx",
                                          " ",
                                          "\r\n",
                                          "\t",
                                          "&nbsp;",
                                          "&lt;",
                                          "&#x3042;",
                                          "&#0;",
                                          "&",
                                          "&amp",
                                          "<",
                                          ">",
                                          "\"",
                                          "'",
                                          "=",
                                          "日本",
                                          "\u3000",
                                          "\xE3\x81",
                                          "\xFF",
                                          "\v",
                                          "<strong>",
                                          "</em>",
                                          "<code>",
                                          "</code>",
                                          "<B style=\"x\">",
                                          "<span lang=ja style='color:#ABCDEF;'>"};
    // Drawn independently, so the same piece may fill several places and dominate even more.
    std::size_t favourite[4];
    for (std::size_t& piece : favourite)
        piece = random() % std::size(kPieces);
    // maxSize must not be 0, as it is the divisor. The target lies between 0 and maxSize - 1, and
    // the piece that reaches it is added whole.
    const std::size_t size = random() % maxSize;
    std::string html;
    while (html.size() < size)
        html += kPieces[random() % 3 == 0 ? random() % std::size(kPieces) : favourite[random() % 4]];
    return html;
}

}  // namespace vintrel::test
