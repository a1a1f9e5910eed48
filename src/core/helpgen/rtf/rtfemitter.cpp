#include "core/helpgen/rtf/rtfemitter.h"

#include "core/base/ansi.h"
#include "core/helpgen/analysis/rtfescape.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace topicraft::helpgen {

namespace {
constexpr int kTabStops = 16;
constexpr std::size_t kMaxKeywordPiece = 1000;
constexpr char kHex[] = "0123456789abcdef";

// How a character of text is written: as it is, after a backslash (RTF's
// own characters), as a tab stop, or as \'xx (everything beyond ASCII).
enum Escape : unsigned char { Plain, Backslashed, TabStop, Hex };
// The longest form of one character: "\tab ".
constexpr std::size_t kMaxEscape = 5;

struct EscapeTable {
    Escape of[256] = {};
    constexpr EscapeTable() {
        of[static_cast<unsigned char>('\\')] = Backslashed;
        of[static_cast<unsigned char>('{')] = Backslashed;
        of[static_cast<unsigned char>('}')] = Backslashed;
        of[static_cast<unsigned char>('\t')] = TabStop;
        for (int c = 128; c < 256; ++c)
            of[c] = Hex;
    }
};
constexpr EscapeTable kEscape;

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// The top bit of each of eight characters that needs escaping: beyond ASCII
// or one of RTF's own characters (or the tab, for author text).
std::uint64_t specialEight(const char* at, bool tabStops) {
    std::uint64_t x;
    std::memcpy(&x, at, 8);
    const auto hasByte = [x](unsigned char c) {
        const std::uint64_t v = x ^ (kOnes * c);
        return (v - kOnes) & ~v;
    };
    return (x | hasByte('\\') | hasByte('{') | hasByte('}') | (tabStops ? hasByte('\t') : 0)) &
           kHigh;
}

#ifdef __SSE2__
// One bit for each of sixteen characters that needs escaping.
unsigned specialSixteen(const char* at, bool tabStops) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hit = _mm_or_si128(
        _mm_cmpeq_epi8(x, _mm_set1_epi8('\\')),
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('{')), _mm_cmpeq_epi8(x, _mm_set1_epi8('}'))));
    if (tabStops)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, _mm_set1_epi8('\t')));
    // The top bit of each byte: set for the bytes beyond ASCII and the hits.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(x, hit)));
}
#endif

// Where in data[from, size) the first character to escape is, or size. The
// last look at a run reads the final eight or sixteen characters again
// rather than one at a time.
std::size_t findSpecial(const char* data, std::size_t from, std::size_t size, bool tabStops) {
    std::size_t i = from;
#ifdef __SSE2__
    if (size - i >= 16) {
        for (; i + 16 <= size; i += 16)
            if (const unsigned m = specialSixteen(data + i, tabStops))
                return i + static_cast<std::size_t>(__builtin_ctz(m));
        if (i == size)
            return size;
        const std::size_t back = size - 16;
        const unsigned m = specialSixteen(data + back, tabStops) >> (i - back);
        return m ? i + static_cast<std::size_t>(__builtin_ctz(m)) : size;
    }
#endif
    if (size - i >= 8) {
        for (; i + 8 <= size; i += 8)
            if (const std::uint64_t m = specialEight(data + i, tabStops))
                return i + static_cast<std::size_t>(__builtin_ctzll(m)) / 8;
        if (i == size)
            return size;
        const std::size_t back = size - 8;
        const std::uint64_t m = specialEight(data + back, tabStops) >> (8 * (i - back));
        return m ? i + static_cast<std::size_t>(__builtin_ctzll(m)) / 8 : size;
    }
    for (; i < size; ++i) {
        const Escape e = kEscape.of[static_cast<unsigned char>(data[i])];
        if (e != Plain && (tabStops || e != TabStop))
            return i;
    }
    return size;
}

char* putEscaped(char* at, unsigned char c, bool tabStops) {
    switch (kEscape.of[c]) {
    case Backslashed:
        *at++ = '\\';
        break;
    case TabStop:
        if (tabStops) {
            std::memcpy(at, "\\tab ", 5);
            return at + 5;
        }
        break;
    case Hex:
        at[0] = '\\';
        at[1] = '\'';
        at[2] = kHex[c >> 4];
        at[3] = kHex[c & 15];
        return at + 4;
    case Plain:
        break;
    }
    *at++ = static_cast<char>(c);
    return at;
}

// The hot path: most of a help file is plain text, found plain sixteen
// characters at a time and copied in runs, straight into room asked for once.
void appendEscaped(RtfBuffer& out, std::string_view text, bool tabStops) {
    const char* data = text.data();
    const std::size_t size = text.size();
    char* at = out.room(size * kMaxEscape);
    std::size_t i = 0;
    while (i < size) {
        const std::size_t special = findSpecial(data, i, size, tabStops);
        at = RtfBuffer::copy(at, data + i, special - i);
        if (special == size)
            break;
        at = putEscaped(at, static_cast<unsigned char>(data[special]), tabStops);
        i = special + 1;
    }
    out.commit(at);
}

} // namespace

void RtfEmitter::appendNumber(long long n) {
    m_out->appendNumber(n);
}

// Every line starts so; the bytes are made again only when a statement has
// changed the font or size they name.
void RtfEmitter::lineStart() {
    const LineStartKey key{m_layout.lineSpacing, m_layout.lineFont(), m_layout.lineSize()};
    if (m_lineStartSize == 0 || key != m_lineStartKey) {
        char* at = m_lineStart;
        char* const end = m_lineStart + sizeof m_lineStart;
        const auto put = [&at](std::string_view s) {
            std::memcpy(at, s.data(), s.size());
            at += s.size();
        };
        put("\\plain\\sl");
        at = std::to_chars(at, end, key.spacing).ptr;
        put("\\f");
        at = std::to_chars(at, end, key.font).ptr;
        put("\\fs");
        at = std::to_chars(at, end, key.size).ptr;
        *at++ = ' ';
        m_lineStartSize = static_cast<std::size_t>(at - m_lineStart);
        m_lineStartKey = key;
    }
    // All of the bytes kept are copied (a move of a fixed size), only the
    // line start's count is kept.
    char* at = m_out->room(sizeof m_lineStart);
    std::memcpy(at, m_lineStart, sizeof m_lineStart);
    m_out->commit(at + m_lineStartSize);
}

void RtfEmitter::text(std::string_view authorText) {
    appendEscaped(*m_out, authorText, true);
}

void RtfEmitter::storedText(std::string_view text) {
    appendEscaped(*m_out, text, false);
}

void RtfEmitter::paragraphEnd(bool visibleText, bool inList) {
    if (!visibleText && m_layout.emptyLineSpacing) {
        m_out->append("\\sb0\\sl");
        appendNumber(m_layout.emptyLineSpacing);
    }
    if (visibleText && m_layout.spaceBeforeParas) {
        m_out->append("\\sb");
        appendNumber(m_layout.spaceBeforeParas);
    }
    m_out->append(inList ? "\\par\\fi0\n" : "\\par\n");
}

// A topic has a few formats, each written again and again (titles, text,
// every list item): the last ones made are kept.
void RtfEmitter::writeParagraphFormat(int indent, bool inList, bool margins) {
    const ParagraphFormatKey key{indent,
                                 inList,
                                 margins,
                                 m_layout.leftMargin,
                                 m_layout.rightMargin,
                                 m_layout.lineSpacing,
                                 m_layout.tabWidth};
    for (const ParagraphFormat& f : m_formats)
        if (f.made && f.key == key) {
            m_out->append(f.bytes);
            return;
        }
    const std::size_t start = m_out->size();
    const int textPosition = indent + (margins ? m_layout.leftMargin : 0);
    m_out->append("\\pard\\li");
    appendNumber(textPosition);
    if (margins) {
        m_out->append("\\ri");
        appendNumber(m_layout.rightMargin);
    }
    m_out->append("\\sl");
    appendNumber(m_layout.lineSpacing);
    // In a list the first stop is the item text's own position, after the mark.
    int first = inList ? 0 : 1;
    for (int k = first; k < first + kTabStops; ++k) {
        m_out->append("\\tx");
        appendNumber(textPosition + static_cast<long long>(k) * m_layout.tabWidth);
    }
    m_out->push_back('\n');
    ParagraphFormat& kept = m_formats[m_nextFormat];
    m_nextFormat = (m_nextFormat + 1) % m_formats.size();
    kept.made = true;
    kept.key = key;
    kept.bytes.assign(m_out->view().substr(start));
}

void RtfEmitter::listItem(ListMark mark, unsigned number) {
    m_out->append("\\fi-");
    appendNumber(m_layout.listIndent);
    m_out->push_back('\n');
    switch (mark) {
    case ListMark::Number:
    case ListMark::CompactNumber:
        appendNumber(number);
        m_out->append(mark == ListMark::Number ? ".\n" : "\n");
        break;
    case ListMark::Bullet:
        m_out->append("{\\f1\\'B7}\n");
        break;
    case ListMark::CustomBullet:
        break;
    }
}

void RtfEmitter::listItemText(ListMark mark) {
    if (mark == ListMark::CustomBullet)
        m_out->push_back('\n');
    m_out->append("\\tab ");
}

void RtfEmitter::jump(const JumpEvent& jump) {
    const std::string_view group = jump.popup ? "ul" : "uldb";
    m_out->append("{\\");
    m_out->append(group);
    if (jump.look == JumpEvent::Look::Bitmap) {
        m_out->append(" \\{");
        m_out->append(jump.bitmapKind);
        m_out->push_back(' ');
        text(jump.shown);
        m_out->append("\\}}");
    } else {
        m_out->push_back(' ');
        if (jump.look == JumpEvent::Look::StoredText)
            storedText(jump.shown);
        else
            text(jump.shown);
        m_out->push_back('}');
    }
    if (m_export)
        return;
    m_out->append(jump.plainLook ? "{\\v %" : "{\\v ");
    if (jump.macro)
        m_out->push_back('!');
    text(jump.target);
    if (!jump.helpFile.empty()) {
        m_out->push_back('@');
        text(jump.helpFile);
    }
    if (!jump.window.empty()) {
        m_out->push_back('>');
        text(jump.window);
    }
    m_out->push_back('}');
}

void RtfEmitter::bitmap(std::string_view kind, std::string_view file) {
    m_out->append("\\{");
    m_out->append(kind);
    m_out->push_back(' ');
    text(file);
    m_out->append("\\}");
}

void RtfEmitter::keywords(char kind, std::string_view keywords) {
    keywordFootnotes(kind, escapeRtf(keywords));
}

void RtfEmitter::footnote(char mark, std::string_view text, bool font0) {
    m_out->push_back(mark);
    m_out->append(font0 ? "{\\footnote \\pard\\plain \\f0\\fs20 {\\fs20 "
                        : "{\\footnote \\pard\\plain \\fs20 {\\fs20 ");
    m_out->push_back(mark);
    m_out->append("} ");
    m_out->append(text);
    m_out->append("}\n");
}

void RtfEmitter::keywordFootnotes(char mark, std::string_view keywords) {
    while (!keywords.empty()) {
        std::string_view piece = keywords;
        std::size_t next = keywords.size();
        if (keywords.size() > kMaxKeywordPiece) {
            const std::size_t semicolon = keywords.rfind(';', kMaxKeywordPiece);
            if (semicolon != std::string_view::npos && semicolon > 0) {
                piece = keywords.substr(0, semicolon);
                next = semicolon + 1;
            } else {
                piece = keywords.substr(0, kMaxKeywordPiece);
                next = kMaxKeywordPiece;
            }
        }
        if (!piece.empty())
            footnote(mark, piece);
        keywords.remove_prefix(next);
    }
}

void RtfEmitter::fontSize(int halfPoints) {
    m_out->append("\\fs");
    appendNumber(halfPoints);
}

void RtfEmitter::resetFormat() {
    m_out->append("\\plain\\f");
    appendNumber(m_layout.lineFont());
    m_out->append("\\fs");
    appendNumber(m_layout.lineSize());
    m_out->push_back(' ');
}

int RtfEmitter::fontNumber(std::string_view face) const {
    const std::vector<std::string>& faces = m_layout.fontFaces;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (ansi::equalNoCase(faces[i], face))
            return static_cast<int>(i);
    // Every RtfFont's face is in the table: a face outside it is the
    // document's default.
    return m_layout.defaultFont;
}

void RtfEmitter::tempDefaultFont(std::optional<std::string_view> face) {
    const int number = face ? fontNumber(*face) : m_layout.defaultFont;
    m_layout.tempFont = face ? number : -1;
    m_out->append("\\deff");
    appendNumber(number);
    m_out->push_back(' ');
}

void RtfEmitter::tempDefaultFontSize(std::optional<int> halfPoints) {
    m_layout.tempSize = halfPoints.value_or(-1);
    m_out->append("\\fs");
    appendNumber(halfPoints.value_or(m_layout.normalSize));
    m_out->push_back(' ');
}

void RtfEmitter::fontRun(std::string_view face, std::optional<std::string_view> runText) {
    if (runText)
        m_out->push_back('{');
    m_out->append("\\f");
    appendNumber(fontNumber(face));
    m_out->push_back(' ');
    if (runText) {
        text(*runText);
        m_out->push_back('}');
    }
}

} // namespace topicraft::helpgen
