#include "core/helpgen/rtf/rtfemitter.h"

#include "core/base/ansi.h"
#include "core/helpgen/analysis/rtfescape.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace topicraft::helpgen {

namespace {
constexpr int kTabStops = 16;
constexpr std::size_t kMaxKeywordPiece = 1000;
constexpr char kHex[] = "0123456789abcdef";

// The characters that text cannot carry as they are: RTF's own, the tab and
// everything beyond ASCII. One look-up a character keeps the plain runs cheap.
struct SpecialCharacters {
    bool special[256] = {};
    constexpr SpecialCharacters() {
        special[static_cast<unsigned char>('\\')] = true;
        special[static_cast<unsigned char>('{')] = true;
        special[static_cast<unsigned char>('}')] = true;
        special[static_cast<unsigned char>('\t')] = true;
        for (int c = 128; c < 256; ++c)
            special[c] = true;
    }
};
constexpr SpecialCharacters kSpecial;
} // namespace

void RtfEmitter::appendNumber(long long n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    m_out->append(buf, r.ptr);
}

// Every line starts so: made in one piece and appended once.
void RtfEmitter::lineStart() {
    char buf[96];
    char* at = buf;
    const auto put = [&at](std::string_view s) {
        std::memcpy(at, s.data(), s.size());
        at += s.size();
    };
    const auto number = [&at, &buf](long long n) {
        at = std::to_chars(at, buf + sizeof buf, n).ptr;
    };
    put("\\plain\\sl");
    number(m_layout.lineSpacing);
    put("\\f");
    number(m_layout.lineFont());
    put("\\fs");
    number(m_layout.lineSize());
    *at++ = ' ';
    m_out->append(buf, at);
}

namespace {

// Whether none of eight characters needs escaping: no byte beyond ASCII and
// none equal to one of RTF's own characters or the tab.
bool plainEight(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const auto hasByte = [x](unsigned char c) {
        const std::uint64_t v = x ^ (kOnes * c);
        return ((v - kOnes) & ~v & kHigh) != 0;
    };
    return (x & kHigh) == 0 && !hasByte('\\') && !hasByte('{') && !hasByte('}') && !hasByte('\t');
}

} // namespace

// The hot path: most of a help file is plain text, passed over eight
// characters at a time and copied in runs.
void RtfEmitter::text(std::string_view authorText) {
    std::string& out = *m_out;
    const char* const data = authorText.data();
    const std::size_t size = authorText.size();
    std::size_t run = 0;
    const auto escape = [&](std::size_t i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (!kSpecial.special[c])
            return;
        out.append(data + run, i - run);
        run = i + 1;
        if (c == '\t') {
            out.append("\\tab ");
        } else if (c >= 128) {
            const char hex[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
            out.append(hex, 4);
        } else {
            const char pair[2] = {'\\', static_cast<char>(c)};
            out.append(pair, 2);
        }
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, data + i, 8);
        if (plainEight(x))
            continue;
        for (std::size_t j = i; j < i + 8; ++j)
            escape(j);
    }
    for (; i < size; ++i)
        escape(i);
    out.append(data + run, size - run);
}

void RtfEmitter::storedText(std::string_view text) {
    appendEscapedRtf(*m_out, text);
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

void RtfEmitter::writeParagraphFormat(int indent, bool inList, bool margins) {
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
            appendEscapedRtf(*m_out, jump.shown);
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
