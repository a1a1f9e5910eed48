#include "core/hlp/recordencoder.h"

#include "core/base/ansi.h"
#include "core/hlp/bytewriter.h"
#include "core/hlp/contexthash.h"
#include "core/hlp/fonttable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace topicraft::hlp {

JumpTarget parseJumpTarget(const std::string& raw) {
    JumpTarget t;
    std::string_view s = ansi::trimBlanks(raw);
    if (!s.empty() && s.front() == '!') {
        t.isMacro = true;
        t.macro = std::string(ansi::trimBlanks(s.substr(1)));
        return t;
    }
    std::size_t at = s.find('@');
    std::size_t gt = s.find('>');
    std::size_t end = std::min(at, gt);
    t.context = std::string(ansi::trimBlanks(s.substr(0, end)));
    if (at != std::string_view::npos) {
        std::size_t stop = gt > at ? gt : std::string_view::npos;
        t.file = std::string(ansi::trimBlanks(s.substr(at + 1, stop - at - 1)));
    }
    if (gt != std::string_view::npos) {
        std::size_t stop = at > gt ? at : std::string_view::npos;
        t.window = std::string(ansi::trimBlanks(s.substr(gt + 1, stop - gt - 1)));
    }
    return t;
}

namespace {

std::int32_t tenths(std::int32_t twips) {
    return static_cast<std::int32_t>(std::lround(twips / 10.0));
}

constexpr std::size_t kMaxTabs = 32;

void writeFormat(ByteWriter& w, const ParagraphFormat& f) {
    std::uint16_t bits = 0;
    if (f.spaceBefore)
        bits |= 0x0002;
    if (f.spaceAfter)
        bits |= 0x0004;
    if (f.lineSpacing)
        bits |= 0x0008;
    if (f.leftIndent)
        bits |= 0x0010;
    if (f.rightIndent)
        bits |= 0x0020;
    if (f.firstIndent)
        bits |= 0x0040;
    if (!f.tabs.empty())
        bits |= 0x0200;
    if (f.alignment == Alignment::Right)
        bits |= 0x0400;
    else if (f.alignment == Alignment::Center)
        bits |= 0x0800;
    if (f.noWrap)
        bits |= 0x1000;
    w.u16(bits);
    for (std::int32_t v :
         {f.spaceBefore, f.spaceAfter, f.lineSpacing, f.leftIndent, f.rightIndent, f.firstIndent})
        if (v)
            w.css(tenths(v));
    if (!f.tabs.empty()) {
        std::size_t n = std::min(f.tabs.size(), kMaxTabs);
        w.css(static_cast<std::int32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const TabStop& t = f.tabs[i];
            auto pos = static_cast<std::uint32_t>(std::clamp(tenths(t.position), 0, 0x3FFF));
            if (t.type == TabType::Left) {
                w.cus(pos);
            } else {
                w.cus(pos | 0x4000);
                w.cus(static_cast<std::uint32_t>(t.type));
            }
        }
    }
}

} // namespace

class RecordEncoder::Builder {
public:
    Builder(RecordEncoder& owner, const Paragraph& first) : m_owner(owner), m_format(first.format) {
        m_nonScroll = first.nonScroll;
    }

    bool accepts(const Paragraph& p) const {
        return p.format == m_format && p.nonScroll == m_nonScroll &&
               m_commands.size() + m_text.size() < kRecordTarget;
    }

    void add(const Paragraph& p) {
        if (!m_font) {
            // The first command selects a font, after an empty first string.
            FontLook look;
            for (const ParaItem& item : p.items)
                if (item.kind == ParaItem::Kind::Text) {
                    look = item.font;
                    break;
                }
            font(look);
        }
        for (const ParaItem& item : p.items)
            addItem(item);
        command(0x82);
    }

    TopicRecord finish() {
        flushString();
        m_commands.u8(0xFF);
        ByteWriter body;
        body.bytes(m_paraHead());
        writeFormat(body, m_format);
        body.bytes(m_commands.str());

        TopicRecord r;
        r.type = TopicRecord::kText;
        r.nonScroll = m_nonScroll;
        // Every character and NUL is a position; so would be each hotspot of
        // a picture, but the bitmaps written here carry none.
        r.topicLength = static_cast<std::uint32_t>(m_text.size());
        ByteWriter ld1;
        ld1.csl(static_cast<std::int32_t>(body.size()));
        ld1.cus(r.topicLength);
        ld1.bytes(body.str());
        r.linkData1 = ld1.take();
        r.linkData2 = m_text.take();
        return r;
    }

private:
    static std::string m_paraHead() { return std::string("\x00\x80\x00\x00", 4); }

    void flushString() {
        m_text.stringz(m_current);
        m_current.clear();
    }
    void command(std::uint8_t op) {
        flushString();
        m_commands.u8(op);
    }
    void font(const FontLook& look) {
        command(0x80);
        m_commands.u16(m_owner.m_fonts.descriptorFor(look));
        m_font = look;
    }

    void addItem(const ParaItem& item) {
        switch (item.kind) {
        case ParaItem::Kind::Text:
            if (!m_font || !(*m_font == item.font))
                font(item.font);
            for (unsigned char c : item.text) {
                // Low control bytes would be read as phrase codes.
                if (c == 0)
                    continue;
                m_current.push_back(c < 0x10 ? ' ' : static_cast<char>(c));
            }
            break;
        case ParaItem::Kind::LineBreak:
            command(0x81);
            break;
        case ParaItem::Kind::Tab:
            command(0x83);
            break;
        case ParaItem::Kind::HotspotBegin:
            hotspot(item);
            break;
        case ParaItem::Kind::HotspotEnd:
            command(0x89);
            break;
        case ParaItem::Kind::Picture:
            picture(item);
            break;
        }
    }

    void hotspot(const ParaItem& item) {
        JumpTarget t = parseJumpTarget(item.text);
        const std::uint8_t plain = item.plain ? 0x04 : 0x00;
        if (t.isMacro) {
            std::string macro = t.macro.substr(0, 0xFFF0);
            command(item.plain ? 0xCC : 0xC8);
            m_commands.u16(static_cast<std::uint16_t>(macro.size() + 1));
            m_commands.stringz(macro);
            return;
        }
        const std::int32_t hash = contextHash(t.context);
        int window = -1;
        if (item.jump && !t.window.empty())
            window = m_owner.m_windowNumber(t.window);
        if (t.file.empty() && window < 0) {
            command(static_cast<std::uint8_t>((item.jump ? 0xE3 : 0xE2) | plain));
            m_commands.i32(hash);
            return;
        }
        ByteWriter ext;
        std::string file = t.file.substr(0, 259);
        if (file.empty()) {
            ext.u8(1);
            ext.i32(hash);
            ext.u8(static_cast<std::uint8_t>(window));
        } else if (window < 0) {
            ext.u8(4);
            ext.i32(hash);
            ext.stringz(file);
        } else {
            ext.u8(6);
            ext.i32(hash);
            ext.stringz(t.window);
            ext.stringz(file);
        }
        command(static_cast<std::uint8_t>((item.jump ? 0xEB : 0xEA) | plain));
        m_commands.u16(static_cast<std::uint16_t>(ext.size()));
        m_commands.bytes(ext.str());
    }

    void picture(const ParaItem& item) {
        int n = m_owner.m_pictureNumber(item.text);
        if (n < 0)
            return;
        static constexpr std::uint8_t kOps[] = {0x86, 0x87, 0x88};
        command(kOps[static_cast<int>(item.align)]);
        m_commands.u8(0x22);
        m_commands.csl(4);
        m_commands.cus(0);
        m_commands.i16(0);
        m_commands.i16(static_cast<std::int16_t>(n));
    }

    RecordEncoder& m_owner;
    ParagraphFormat m_format;
    bool m_nonScroll = false;
    std::optional<FontLook> m_font;
    ByteWriter m_commands;
    ByteWriter m_text;
    std::string m_current;
};

std::vector<TopicRecord> RecordEncoder::encode(const std::vector<Paragraph>& paragraphs) {
    std::vector<TopicRecord> out;
    std::optional<Builder> b;
    for (const Paragraph& p : paragraphs) {
        if (b && !b->accepts(p)) {
            out.push_back(b->finish());
            b.reset();
        }
        if (!b)
            b.emplace(*this, p);
        b->add(p);
    }
    if (b)
        out.push_back(b->finish());
    return out;
}

} // namespace topicraft::hlp
