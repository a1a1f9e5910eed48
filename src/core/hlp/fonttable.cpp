/*
 * Collects the distinct looks that text asks for and serialises them as a header, fixed-width face
 * names and descriptors. Indexes follow the order of first use and are already handed out to
 * callers, so descriptors may only be appended. They keep the face by name, and bytes() looks up
 * its number when writing.
 */
#include "core/hlp/fonttable.h"

#include "core/base/ansi.h"
#include "core/hlp/bytewriter.h"

#include <algorithm>

namespace topicraft::hlp {

std::uint16_t FontTable::faceIndex(const std::string& face) {
    // Names differing only in case share one entry, which keeps the spelling seen first.
    for (std::size_t i = 0; i < m_faces.size(); ++i)
        if (ansi::equalNoCase(m_faces[i], face))
            return static_cast<std::uint16_t>(i);
    // The face table's end is a u16 offset.
    if (m_faces.size() >= kMaxFaces)
        return 0;
    m_faces.push_back(face);
    return static_cast<std::uint16_t>(m_faces.size() - 1);
}

std::uint16_t FontTable::descriptorFor(const FontLook& look) {
    auto it = m_index.find(look);
    if (it != m_index.end())
        return it->second;
    // When the table is full, a new look falls back to the first descriptor.
    if (m_descriptors.size() >= kMaxDescriptors)
        return 0;
    FontLook s = look;
    if (s.halfPoints == 0)
        s.halfPoints = 20;
    m_descriptors.push_back(s);
    auto index = static_cast<std::uint16_t>(m_descriptors.size() - 1);
    // Keyed by the look as requested, not by the adjusted copy, so that asking again with size 0
    // finds this entry.
    m_index.emplace(look, index);
    faceIndex(s.face);
    return index;
}

std::string FontTable::bytes() const {
    // The viewer divides by the number of faces, so there is always one.
    std::vector<std::string> faces = m_faces;
    if (faces.empty())
        faces.push_back("MS Sans Serif");
    ByteWriter w;
    w.u16(static_cast<std::uint16_t>(faces.size()));
    w.u16(static_cast<std::uint16_t>(m_descriptors.size()));
    w.u16(8);
    // Offset of the descriptors: two faces give 8 + 2 * 20 = 48. At kMaxFaces it is 60008, which
    // still fits 16 bits.
    w.u16(static_cast<std::uint16_t>(8 + faces.size() * kFaceWidth));
    for (const std::string& f : faces)
        w.fixedString(f, kFaceWidth);
    for (const FontLook& d : m_descriptors) {
        // Stays 0, the first face, for a name that the full face table did not take in.
        std::uint16_t face = 0;
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (ansi::equalNoCase(faces[i], d.face)) {
                face = static_cast<std::uint16_t>(i);
                break;
            }
        w.u8(d.attributes);
        w.u8(d.halfPoints);
        w.u8(static_cast<std::uint8_t>(d.family));
        w.u16(face);
        w.u8(d.colour[0]);
        w.u8(d.colour[1]);
        w.u8(d.colour[2]);
        w.u8(255);
        w.u8(255);
        w.u8(255);
    }
    return w.take();
}

} // namespace topicraft::hlp
