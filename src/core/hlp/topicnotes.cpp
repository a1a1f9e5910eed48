/*
 * Each topic is packed into one record and appended to a shared piece, and its place is pushed
 * onto m_at, so topics are addressed by the order in which they were added. Readers turn such an
 * index back into a view of the record and walk its fields through forEach. The views point
 * straight into the pieces: they outlast later additions, but not clear().
 */
#include "core/hlp/topicnotes.h"

namespace topicraft::hlp {

namespace {

// The cut to kMaxField is what lets the length fit in two bytes, low byte first: 300 characters
// are stored as 0x2C, 0x01.
void put(std::string& packed, TopicNotes::Field field, std::string_view text) {
    text = text.substr(0, TopicNotes::kMaxField);
    packed.push_back(static_cast<char>(field));
    packed.push_back(static_cast<char>(text.size() & 0xFF));
    packed.push_back(static_cast<char>(text.size() >> 8));
    packed += text;
}

} // namespace

void TopicNotes::add(const HelpTopic& topic) {
    std::string packed;
    put(packed, Field::Source, topic.source);
    put(packed, Field::Title, topic.title);
    put(packed, Field::Browse, topic.browse);
    for (const std::string& c : topic.contexts)
        put(packed, Field::Context, c);
    for (const std::string& k : topic.keywords)
        put(packed, Field::Keyword, k);
    for (const Paragraph& p : topic.paragraphs)
        for (const ParaItem& item : p.items) {
            if (item.kind == ParaItem::Kind::Anchor)
                put(packed, Field::Anchor, item.text);
            else if (item.kind == ParaItem::Kind::HotspotBegin)
                put(packed, item.jump ? Field::Jump : Field::Popup, item.text);
        }
    // A topic's fields stay in one piece; a piece fills up before the next
    // one is started, and is never moved once made.
    if (m_pieces.empty() || m_pieces.back().size() + packed.size() > m_pieces.back().capacity()) {
        m_pieces.emplace_back();
        // Reserving up front keeps later appends from reallocating the text under views already
        // handed out. A record larger than kPiece gets a piece of its own size.
        m_pieces.back().reserve(std::max(kPiece, packed.size()));
    }
    std::string& piece = m_pieces.back();
    // The place is noted before the append, while the piece's size is still the offset at which
    // the record will begin.
    m_at.push_back({static_cast<std::uint32_t>(m_pieces.size() - 1),
                    static_cast<std::uint32_t>(piece.size()),
                    static_cast<std::uint32_t>(packed.size())});
    piece += packed;
}

void TopicNotes::clear() {
    m_pieces.clear();
    m_at.clear();
}

// The index is not checked, so it must be below size().
std::string_view TopicNotes::record(std::size_t topic) const {
    const Place& p = m_at[topic];
    return std::string_view(m_pieces[p.piece]).substr(p.offset, p.size);
}

std::string_view TopicNotes::first(std::size_t topic, Field field) const {
    std::string_view found;
    bool seen = false;
    // forEach cannot be stopped early, so `seen` holds on to the first match, even an empty one. A
    // field the topic lacks gives an empty view.
    forEach(topic, [&](Field f, std::string_view text) {
        if (!seen && f == field) {
            found = text;
            seen = true;
        }
    });
    return found;
}

} // namespace topicraft::hlp
