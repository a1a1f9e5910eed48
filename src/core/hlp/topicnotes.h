#pragma once
// What the compiler keeps of each topic once its records are written: the
// names, title, keywords and browse value that the look-ups need, and the
// anchors and hotspot targets that the checks after the last topic need.
// Each topic's fields are packed one after another (a kind byte, two bytes
// of length, the text) into large shared pieces, so that keeping a topic
// costs its text and a few bytes, not a string object per field.

#include "core/hlp/helptopic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::hlp {

class TopicNotes {
public:
    enum class Field : char {
        Source = 'S', // where the topic came from, for messages
        Title = 'T',
        Browse = 'B',
        Context = 'C', // before every anchor
        Keyword = 'K',
        Anchor = 'A', // in text order
        Jump = 'J',   // a hotspot's target, in text order with the popups
        Popup = 'P',
    };
    // A field's text is cut at this length; no field of a topic comes near it.
    static constexpr std::size_t kMaxField = 0xFFFF;

    void add(const HelpTopic& topic);
    void clear();
    std::size_t size() const { return m_at.size(); }
    bool empty() const { return m_at.empty(); }

    std::string_view source(std::size_t topic) const { return first(topic, Field::Source); }
    std::string_view title(std::size_t topic) const { return first(topic, Field::Title); }
    std::string_view browse(std::size_t topic) const { return first(topic, Field::Browse); }

    // Calls f(Field, std::string_view) for each field of the topic, in order.
    template <typename F> void forEach(std::size_t topic, F&& f) const {
        const std::string_view packed = record(topic);
        for (std::size_t i = 0; i + 3 <= packed.size();) {
            const std::size_t n =
                static_cast<unsigned char>(packed[i + 1]) |
                static_cast<std::size_t>(static_cast<unsigned char>(packed[i + 2])) << 8;
            f(static_cast<Field>(packed[i]), packed.substr(i + 3, n));
            i += 3 + n;
        }
    }

private:
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    struct Place {
        std::uint32_t piece = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    std::string_view record(std::size_t topic) const;
    std::string_view first(std::size_t topic, Field field) const;

    std::vector<std::string> m_pieces;
    std::vector<Place> m_at;
};

} // namespace topicraft::hlp
