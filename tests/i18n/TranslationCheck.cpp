// translation_check TS SOURCE-DIR: fails when a text the user can see has no
// English. TS is the English translation file as lupdate leaves it after a run
// over the current sources: a source text lupdate found new is unfinished there.
// Then every Japanese string literal in the sources must be one of its source
// texts (the window program's, wrapped in tr() or QT_TRANSLATE_NOOP), or the
// Japanese half of a two-language text {"Japanese", "English"} of the parts
// without a toolkit.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

// Names of faces, which are no text to translate.
const QStringList kNotTexts = {QStringLiteral("ＭＳ Ｐゴシック")};

// Counts the faults of the whole run, from both the translation file and the sources; main() turns
// it into the exit code, so a check that prints without going through Fault() would not make the
// run fail.
int faults = 0;

// Reports and returns instead of stopping, so one run lists the faults of all inputs.
void Fault(const QString& where, const QString& what)
{
    ++faults;
    std::fprintf(stderr, "%s: %s\n", qPrintable(where), qPrintable(what));
}

// Tests each UTF-16 unit against the ranges below and stops at the first hit: "abcあ" is true
// through U+3042 in the first range. Full-width forms count too, so an "Ａ" (U+FF21) left in an
// English text is found. Empty text gives false.
bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The access letters a caption marks ("&&" is a plain "&").
int Mnemonics(const QString& text)
{
    int count = 0;
    // Stops one short of the end, since "&" marks a letter only when something follows it. "&Cut
    // && &Paste" gives 2: the doubled "&&" is stepped over as a pair, so its second half cannot be
    // taken for a mark.
    for (qsizetype k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != u'&')
            continue;
        if (text[k + 1] == u'&')
            ++k;
        else
            ++count;
    }
    return count;
}

// Returns the markers sorted, so a translation may reorder them: "%1 of %2" and "%2: %1" compare
// equal. Duplicates stay, so "%1 %1" differs from "%1".
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d+|s)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

void CheckPair(const QString& where, const QString& source, const QString& translation)
{
    // An empty translation ends the check here, as the comparisons below would only repeat the
    // same fault in other words. Those are independent of each other, and one pair can raise
    // several faults.
    if (translation.isEmpty())
        return Fault(where, QStringLiteral("no English for \"%1\"").arg(source));
    if (HasJapanese(translation))
        Fault(where, QStringLiteral("the English \"%1\" still holds Japanese").arg(translation));
    if (Placeholders(source) != Placeholders(translation))
        Fault(where, QStringLiteral("\"%1\" and \"%2\" differ in their placeholders").arg(source, translation));
    if (Mnemonics(source) != Mnemonics(translation))
        Fault(where, QStringLiteral("\"%1\" and \"%2\" differ in their access letters").arg(source, translation));
}

// The source texts of the translation file.
QSet<QString> ReadTranslations(const QString& path)
{
    QSet<QString> sources;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fault(path, QStringLiteral("cannot be read"));
        // With the empty set, CheckSources() still runs and also reports the texts that rely on
        // the translation file.
        return sources;
    }
    QXmlStreamReader xml(&file);
    // These carry over from one element to the next: the source and translation are gathered as
    // they come and judged at the end of their message, while the context holds until the next
    // name element.
    QString context, source, translation;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // The attributes must be read before readElementText(), which moves the reader on
                // to the end tag.
                const auto type = xml.attributes().value(QStringLiteral("type"));
                unfinished = type == u"unfinished";
                if (type == u"vanished" || type == u"obsolete") {
                    // With the source empty, the end of this message is ignored: a text no longer
                    // in the sources needs no English, and must not count as translated either.
                    source.clear();
                    xml.skipCurrentElement();
                    continue;
                }
                translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"message" && !source.isEmpty()) {
            const QString where = path + QStringLiteral(" (") + context + u')';
            if (unfinished)
                Fault(where, QStringLiteral("\"%1\" has no finished English translation").arg(source));
            else
                CheckPair(where, source, translation);
            // Inserted even after a fault, so that CheckSources() does not report the same text a
            // second time.
            sources.insert(source);
            source.clear();
            translation.clear();
            unfinished = false;
        }
    }
    // A parse error also ends the loop above, so without this test a file broken off halfway would
    // pass as a complete one.
    if (xml.hasError())
        Fault(path, xml.errorString());
    return sources;
}

struct Literal {
    QString text;  // adjacent literals joined, escapes decoded
    int line = 0;
    qsizetype end = 0;  // just past the last piece
};

// The string literal pieces of a C++ source, comments and character literals
// skipped; adjacent pieces are joined as the compiler joins them.
class Scanner {
public:
    explicit Scanner(QString code) : code_(std::move(code)) {}

    // Gives the next literal in source order, or returns false at the end of the code and leaves
    // the argument as it was.
    bool Next(Literal& literal)
    {
        if (!SkipToLiteral())
            return false;
        // The caller reuses one Literal, and the text below is appended to, so the previous one
        // must be cleared first.
        literal = {};
        // Taken before the pieces are read, so a text spread over several lines is reported at its
        // first.
        literal.line = line_;
        do {
            // Collected as bytes because numeric escapes may spell one character in several:
            // "\xE3\x81\x82" becomes "あ" only when the three are decoded together.
            QByteArray bytes;
            ReadPiece(bytes);
            literal.text += QString::fromUtf8(bytes);
            literal.end = at_;
        } while (SkipSpace() && at_ < code_.size() && IsLiteralStart());
        return true;
    }

    // Whether what follows the last literal is a comma and then another literal.
    bool PairFollows()
    {
        // Moves the scan position. On true it stands at the second literal, ready for Next(); on
        // false a comma may have been passed, which loses nothing, as no literal starts with one.
        SkipSpace();
        if (at_ >= code_.size() || code_[at_] != u',')
            return false;
        ++at_;
        SkipSpace();
        return at_ < code_.size() && IsLiteralStart();
    }

private:
    // Reads at the current position, so callers must first make sure that it is before the end.
    bool IsLiteralStart() const
    {
        return code_[at_] == u'"' || (code_.mid(at_, 2) == u"R\"") || (code_.mid(at_, 3) == u"u8\"");
    }

    bool IsIdentifierCharacter(qsizetype at) const { return code_[at].isLetterOrNumber() || code_[at] == u'_'; }

    // Whether a whole encoding prefix stands just before the position. In MENU"x" the U does not
    // count, because the N before it makes it the tail of an identifier.
    bool AfterEncodingPrefix() const
    {
        for (const QStringView prefix : {u"u8", u"L", u"u", u"U"}) {
            const qsizetype start = at_ - prefix.size();
            if (start >= 0 && QStringView(code_).mid(start, prefix.size()) == prefix &&
                (start == 0 || !IsIdentifierCharacter(start - 1)))
                return true;
        }
        return false;
    }

    // Moves that may cross a line break must go through here to keep the line number right; the
    // direct jumps elsewhere pass only fixed marks or digits.
    void Step()
    {
        if (code_[at_] == u'\n')
            ++line_;
        ++at_;
    }

    // Skips blanks and comments; false at the end.
    bool SkipSpace()
    {
        while (at_ < code_.size()) {
            if (code_[at_].isSpace()) {
                Step();
            } else if (code_.mid(at_, 2) == u"//") {
                while (at_ < code_.size() && code_[at_] != u'\n')
                    Step();
            } else if (code_.mid(at_, 2) == u"/*") {
                at_ += 2;
                while (at_ < code_.size() && code_.mid(at_, 2) != u"*/")
                    Step();
                // In an unclosed comment this lands beyond the end, so positions are compared with
                // < or >= and not for equality.
                at_ += 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // Stops on the first character of a literal. Prefixes other than u8 are stepped over like
    // ordinary characters: in LR"(x)" the scan passes the L and stops at the R.
    bool SkipToLiteral()
    {
        while (SkipSpace()) {
            const QChar c = code_[at_];
            // A wide or UTF-16 literal's prefix (L"", u'') is no identifier.
            const bool identifierBefore = !AfterEncodingPrefix() && at_ > 0 && IsIdentifierCharacter(at_ - 1);
            if (!identifierBefore && IsLiteralStart())
                return true;
            if (c == u'\'' && (AfterEncodingPrefix() || !(at_ > 0 && code_[at_ - 1].isLetterOrNumber()))) {
                // A character literal; digit separators (1'000) stand after a digit.
                Step();
                while (at_ < code_.size() && code_[at_] != u'\'') {
                    // Passes the backslash here and the escaped character below, so the quote in
                    // '\'' does not end the literal early.
                    if (code_[at_] == u'\\')
                        Step();
                    Step();
                }
            }
            // Passes the closing quote of a character literal, or else the one character that
            // started nothing.
            if (at_ < code_.size())
                Step();
        }
        return false;
    }

    // Appends the bytes of one piece and leaves the position just past its closing quote. It
    // expects to start where IsLiteralStart() holds.
    void ReadPiece(QByteArray& out)
    {
        if (code_.mid(at_, 2) == u"u8")
            at_ += 2;
        if (code_[at_] == u'R') {
            const qsizetype open = code_.indexOf(u'(', at_);
            // The end mark includes the delimiter: for R"x(a)x" it is )x", and the text between is
            // "a". Escapes are not decoded in raw text.
            const QString close = u')' + code_.mid(at_ + 2, open - at_ - 2) + u'"';
            const qsizetype stop = code_.indexOf(close, open);
            out += code_.mid(open + 1, stop - open - 1).toUtf8();
            // Stepped rather than jumped, since raw text may contain line breaks.
            while (at_ < stop + close.size())
                Step();
            return;
        }
        Step();  // the opening quote
        while (at_ < code_.size() && code_[at_] != u'"') {
            if (code_[at_] != u'\\') {
                out += QString(code_[at_]).toUtf8();
                Step();
                continue;
            }
            Step();
            const QChar e = code_[at_];
            if (e == u'n') {
                out += '\n';
            } else if (e == u't') {
                out += '\t';
            } else if (e == u'r') {
                out += '\r';
            } else if (e >= u'0' && e <= u'7') {
                int value = 0;
                // At most three octal digits belong to the escape: "\101" gives 1*64 + 0*8 + 1 =
                // 65, "A". The loop has already passed them, hence the continue that avoids the
                // Step() below.
                for (int digits = 0; digits < 3 && code_[at_] >= u'0' && code_[at_] <= u'7'; ++digits, ++at_)
                    value = value * 8 + (code_[at_].unicode() - u'0');
                out += static_cast<char>(value);
                continue;
            } else if (e == u'x') {
                int value = 0;
                ++at_;
                while (at_ < code_.size() && QStringLiteral("0123456789abcdefABCDEF").contains(code_[at_]))
                    value = value * 16 + QString(code_[at_++]).toInt(nullptr, 16);
                out += static_cast<char>(value);
                continue;
            } else {
                // The remaining escapes, such as \" and \\, stand for the character itself.
                out += QString(e).toUtf8();
            }
            Step();
        }
        Step();  // the closing quote
    }

    QString code_;
    qsizetype at_ = 0;
    int line_ = 1;
};

void CheckSources(const QString& root, const QSet<QString>& translated)
{
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc")},
                       QDir::Files, QDirIterator::Subdirectories);
    int texts = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Fault(path, QStringLiteral("cannot be read"));
            continue;
        }
        Scanner scanner(QString::fromUtf8(file.readAll()));
        Literal literal;
        while (scanner.Next(literal)) {
            if (!HasJapanese(literal.text) || kNotTexts.contains(literal.text))
                continue;
            ++texts;
            const QString where = path + u':' + QString::number(literal.line);
            // Must come before the pair test: in tr("Japanese", "comment") the second literal is
            // no English, and would be checked as if it were.
            if (translated.contains(literal.text))
                continue;
            if (scanner.PairFollows()) {
                Literal english;
                // Also consumes the English half, so the loop does not meet it as a text of its
                // own.
                scanner.Next(english);
                CheckPair(where, literal.text, english.text);
                continue;
            }
            Fault(where, QStringLiteral("\"%1\" has no English: wrap it in tr() (the window program) or give it "
                                        "its English as a msg::TText (the filter and the core)")
                             .arg(literal.text));
        }
    }
    std::printf("%d Japanese texts in the sources\n", texts);
}

}  // namespace

// Exits with 0 when all texts have English, 1 on faults and 2 on wrong usage. The translation file
// is read first, because the sources are checked against its texts.
int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: translation_check TS SOURCE-DIR\n");
        return 2;
    }
    const QSet<QString> translated = ReadTranslations(QString::fromLocal8Bit(argv[1]));
    std::printf("%lld texts in the translation file\n", static_cast<long long>(translated.size()));
    CheckSources(QString::fromLocal8Bit(argv[2]), translated);
    if (faults != 0)
        std::fprintf(stderr, "%d faults; see README (Translations) for how to add an English text\n", faults);
    // The count itself is no exit code: POSIX systems keep only its low eight bits, so 256 faults
    // would look like success.
    return faults == 0 ? 0 : 1;
}
