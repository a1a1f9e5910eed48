/*
 * Paragraphs go in and display records come out, each built from two parallel streams: command
 * bytes and NUL-ended strings. encode walks the paragraphs and hands them to a Builder, which
 * takes on more text paragraphs for as long as accepts allows it, or gathers the cells of one
 * table row. Each command first closes the current string, so strings and commands stay in step;
 * finish then puts the format and commands into linkData1 and the strings into linkData2. Font,
 * window and picture numbers come from the owning encoder, and parseJumpTarget splits the hidden
 * text behind a hotspot.
 */
#include "core/hlp/recordencoder.h"

#include "core/base/ansi.h"
#include "core/hlp/bytewriter.h"
#include "core/hlp/contexthash.h"
#include "core/hlp/fonttable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace topicraft::hlp {

// The separators may stand in either order. With "ctx@file>win" at is 3 and gt is 8, so the file
// is the four characters between them; in "ctx>win@file" the window stops at the '@' instead.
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
    // npos is the largest size_t, so the minimum is the first separator there is, or npos for a
    // bare context, which takes the whole string.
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

// Rounds to the nearest tenth, halves away from zero: 15 gives 2, -15 gives -2 and 4 gives 0.
std::int32_t tenths(std::int32_t twips) {
    return static_cast<std::int32_t>(std::lround(twips / 10.0));
}

// Tab stops past this count are dropped, and the count written ahead of them is cut to match.
constexpr std::size_t kMaxTabs = 32;

// The bit word says which values follow, so the bits and the value list below must test the same
// thing in the same order. Both test the value before rounding: an indent of 4 twips sets its bit
// and is written as 0, which keeps a reader in step.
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
    // Alignment is carried by the bit alone and adds no value to the list; anything but right or
    // centre sets neither bit.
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
            // The position has to stay within 14 bits, because 0x4000 marks a tab whose type
            // follows. A left tab at 720 twips is written as 72; of another type it becomes 0x4048
            // and then the type. Negative positions become 0.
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

// An anchor anywhere in the paragraph counts, not just one at its front.
bool holdsAnchor(const Paragraph& p) {
    return std::any_of(p.items.begin(), p.items.end(),
                       [](const ParaItem& i) { return i.kind == ParaItem::Kind::Anchor; });
}

} // namespace

// Builds one record and is then spent: add or addCell any number of times, then finish once, which
// moves the collected text and anchors out.
class RecordEncoder::Builder {
public:
    // A text record of paragraphs that share the format of `first`.
    Builder(RecordEncoder& owner, const Paragraph& first)
        : m_owner(owner), m_format(first.format), m_nonScroll(first.nonScroll) {}

    // The record of one table row: its columns first, then each cell.
    Builder(RecordEncoder& owner, const TableRow& row) : m_owner(owner), m_table(true) {
        tableColumns(row);
    }

    bool accepts(const Paragraph& p) const {
        // The size is tested before the paragraph goes in, so a record may pass the target by one
        // whole paragraph: at 2047 bytes it still accepts, at 2048 it does not.
        return p.format == m_format && p.nonScroll == m_nonScroll && !holdsAnchor(p) &&
               m_commands.size() + m_text.size() < kRecordTarget;
    }

    void add(const Paragraph& p) {
        // An anchor before the paragraph's first string stands where the
        // paragraph begins, ahead of its font command.
        std::size_t k = 0;
        for (; k < p.items.size() && p.items[k].kind == ParaItem::Kind::Anchor; ++k)
            anchor(p.items[k].text);
        if (!m_font) {
            // The first command selects a font, after an empty first string.
            FontLook look;
            // Taking the look of the first text item spares a second font command right after this
            // one. A paragraph without text gets the default look.
            for (const ParaItem& item : p.items)
                if (item.kind == ParaItem::Kind::Text) {
                    look = item.font;
                    break;
                }
            font(look);
        }
        for (; k < p.items.size(); ++k)
            addItem(p.items[k]);
        // Ends the paragraph and closes its last string, so m_current is empty between paragraphs
        // and the size test in accepts misses nothing.
        command(0x82);
    }

    // A cell's paragraphs share one entry, in the format of its first.
    void addCell(const Paragraph& p) {
        // closeCell must run while m_cell and m_format still describe the old cell. The new cell
        // takes its first paragraph's format; the formats of later paragraphs in it are not
        // written.
        if (m_cell != p.cell) {
            closeCell();
            m_cell = p.cell;
            m_format = p.format;
        }
        add(p);
    }

    TopicRecord finish() {
        ByteWriter body;
        if (m_table) {
            // The last cell is still open here, as addCell closes a cell only when the next one
            // begins. The -1 stands where another cell number would, and so ends the list.
            closeCell();
            body.bytes(m_columns.str());
            body.bytes(m_cells.str());
            body.i16(-1);
        } else {
            body.bytes(kParaHead);
            writeFormat(body, m_format);
            // The closing 0xFF takes a string like any other command. It has to be flushed before
            // the text length is read below.
            flushString();
            body.bytes(m_commands.str());
            body.u8(0xFF);
        }

        TopicRecord r;
        r.type = m_table ? TopicRecord::kTable : TopicRecord::kText;
        r.nonScroll = m_nonScroll;
        r.anchors = std::move(m_anchors);
        // Every character and NUL is a position; so would be each hotspot of
        // a picture, but the bitmaps written here carry none.
        r.topicLength = static_cast<std::uint32_t>(m_text.size());
        ByteWriter ld1;
        // The size counts the body alone, without the two packed numbers in front of it. The body
        // is therefore finished first and copied in behind them.
        ld1.csl(static_cast<std::int32_t>(body.size()));
        ld1.cus(r.topicLength);
        ld1.bytes(body.str());
        r.linkData1 = ld1.take();
        r.linkData2 = m_text.take();
        return r;
    }

private:
    // The explicit length is needed: the bytes begin with a NUL, and a view made from the bare
    // literal would be empty.
    static constexpr std::string_view kParaHead{"\x00\x80\x00\x00", 4};

    // Column count, a fixed-width table, then each column's text width and
    // the space before it: the full gap between cells, and for the first
    // column the left edge plus that gap. The words up to a column add up
    // to its right boundary.
    void tableColumns(const TableRow& row) {
        m_columns.u8(static_cast<std::uint8_t>(row.cellRight.size()));
        m_columns.u8(1);
        // row.gap is half the space between cells. With left 0, gap 100 and right edges 2000 and
        // 4000, the gap is 20; the first column gets width 180 and space 20, adding up to 200, and
        // the second adds 180 and 20 to reach 400.
        const std::int32_t gap = 2 * tenths(row.gap);
        std::int32_t previous = tenths(row.left);
        for (std::size_t i = 0; i < row.cellRight.size(); ++i) {
            const std::int32_t right = tenths(row.cellRight[i]);
            const std::int32_t space = i == 0 ? previous + gap : gap;
            const std::int32_t width = right - previous - gap;
            // A right edge that lies before the previous one gives a negative width; it is written
            // as it is, bounded to 16 bits.
            m_columns.i16(static_cast<std::int16_t>(std::clamp(width, -32768, 32767)));
            m_columns.i16(static_cast<std::int16_t>(std::clamp(space, -32768, 32767)));
            previous = right;
        }
    }

    // Wraps the commands gathered so far as one cell entry: number, fixed bytes, format, commands.
    // The command buffer starts afresh for the next cell, while m_text runs on, since all cells of
    // a row share one string part. Does nothing when no cell is open.
    void closeCell() {
        if (m_cell < 0)
            return;
        flushString();
        m_commands.u8(0xFF);
        m_cells.i16(static_cast<std::int16_t>(m_cell));
        m_cells.bytes(std::string_view("\x00\x00\x80", 3));
        m_cells.bytes(kParaHead);
        writeFormat(m_cells, m_format);
        m_cells.bytes(m_commands.str());
        m_commands = ByteWriter();
        m_font.reset(); // each cell opens with its own font command
        m_cell = -1;
    }

    // The position counts from the start of the record: finished strings with their NULs, plus the
    // string still open. After a font command and "abc" it is 1 + 3 = 4.
    void anchor(const std::string& context) {
        m_anchors.emplace_back(context,
                               static_cast<std::uint32_t>(m_text.size() + m_current.size()));
    }

    void flushString() {
        m_text.stringz(m_current);
        m_current.clear();
    }
    // The string goes out before the opcode, even when it is empty. Commands written past this
    // function would put strings and commands out of step.
    void command(std::uint8_t op) {
        flushString();
        m_commands.u8(op);
    }
    // Remembering the look lets addItem skip the command while the font stays the same.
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
            // A NUL would end the string early and shift every later string against its command,
            // so it is dropped. Codes 1 to 15 become a blank and keep their position.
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
        case ParaItem::Kind::Anchor:
            anchor(item.text);
            break;
        }
    }

    // Picks the shortest form that can hold the target. A macro carries its text; a context in the
    // same file, with no known window, needs just its hash; anything else takes the extended form
    // with a length in front.
    void hotspot(const ParaItem& item) {
        JumpTarget t = parseJumpTarget(item.text);
        const std::uint8_t plain = item.plain ? 0x04 : 0x00;
        if (t.isMacro) {
            // Cut so that the length, which counts the closing NUL, fits in 16 bits.
            std::string macro = t.macro.substr(0, 0xFFF0);
            command(item.plain ? 0xCC : 0xC8);
            m_commands.u16(static_cast<std::uint16_t>(macro.size() + 1));
            m_commands.stringz(macro);
            return;
        }
        const std::int32_t hash = contextHash(t.context);
        int window = -1;
        // The window counts for jumps alone. A window name the lookup does not know gives -1, and
        // the hotspot is then written as though it named none.
        if (item.jump && !t.window.empty())
            window = m_owner.m_windowNumber(t.window);
        if (t.file.empty() && window < 0) {
            command(static_cast<std::uint8_t>((item.jump ? 0xE3 : 0xE2) | plain));
            m_commands.i32(hash);
            return;
        }
        // Collected apart because its size goes in front of it. The first byte tells the layout: 1
        // has a window number, 4 a file name, 6 a window name and then a file name.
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
        // An unknown picture is left out before any command is written, so the text around it runs
        // on as one string.
        if (n < 0)
            return;
        static constexpr std::uint8_t kOps[] = {0x86, 0x87, 0x88};
        // The alignment's numeric value is the index, so the table must keep the order of
        // PictureAlign.
        command(kOps[static_cast<int>(item.align)]);
        m_commands.u8(0x22);
        // The 4 is the size of the two 16-bit words at the end.
        m_commands.csl(4);
        m_commands.cus(0);
        m_commands.i16(0);
        m_commands.i16(static_cast<std::int16_t>(n));
    }

    RecordEncoder& m_owner;
    ParagraphFormat m_format;
    bool m_nonScroll = false;
    bool m_table = false;
    int m_cell = -1; // the table cell being written, -1 before the first
    // Empty until the record, or the current table cell, has its first font command.
    std::optional<FontLook> m_font;
    ByteWriter m_columns; // a table's column part
    ByteWriter m_cells;   // a table's finished cells
    ByteWriter m_commands;
    ByteWriter m_text;
    // The string since the last command, not yet in m_text; positions have to count both.
    std::string m_current;
    std::vector<std::pair<std::string, std::uint32_t>> m_anchors;
};

std::vector<TopicRecord> RecordEncoder::encode(const std::vector<Paragraph>& paragraphs,
                                               const std::vector<TableRow>& rows) {
    // Recurses once, with a single default paragraph, so the list is not empty the second time.
    if (paragraphs.empty())
        return encode({Paragraph{}}, rows);
    std::vector<TopicRecord> out;
    std::optional<Builder> b;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        // A table paragraph closes the open text record first, which keeps the records in document
        // order.
        if (b && (p.row >= 0 || !b->accepts(p))) {
            out.push_back(b->finish());
            b.reset();
        }
        // A row number without an entry in rows is written as ordinary text, in a record of its
        // own.
        if (p.row >= 0 && static_cast<std::size_t>(p.row) < rows.size()) {
            Builder row(*this, rows[static_cast<std::size_t>(p.row)]);
            for (; i < paragraphs.size() && paragraphs[i].row == p.row; ++i)
                row.addCell(paragraphs[i]);
            // The inner loop stops on the first paragraph after the row, and the outer loop adds
            // one again. For a row at 3 to 5 it stops at 6, steps back to 5 and goes on at 6.
            --i;
            out.push_back(row.finish());
            continue;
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
