#include "core/folder/folderheader.h"

#include <cstring>

namespace topicraft::folder {

FolderHeader::FolderHeader() {
    setWord(HelpFontStandard, 1);
    setWord(ListFontSize, 10);
    setRect(WindowRect, Rect16::notRecorded());
}

FolderHeader FolderHeader::fromOldHeader(const unsigned char* old) {
    FolderHeader h;
    h.m_bytes.fill(0);
    std::memcpy(h.m_bytes.data(), old, 62);
    std::memcpy(h.m_bytes.data() + 88, old + 62, kOldSize - 62);
    h.setWord(ListFontSize, 10);
    return h;
}

std::string FolderHeader::fixedString(int offset, int size) const {
    const char* p = reinterpret_cast<const char*>(m_bytes.data() + offset);
    return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

void FolderHeader::setFixedString(int offset, int size, std::string_view text) {
    size_t n =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(m_bytes.data() + offset, text.data(), n);
    m_bytes[static_cast<size_t>(offset) + n] = 0;
}

void FolderHeader::setNoBackup(bool on) {
    if (on)
        m_bytes[OptionBits] |= NoBackupBit;
    else
        m_bytes[OptionBits] &= static_cast<unsigned char>(~NoBackupBit);
}

void FolderHeader::setSmartBuild(bool on) {
    if (on)
        m_bytes[HelpGenFlags] |= SmartBuildBit;
    else
        m_bytes[HelpGenFlags] &= static_cast<unsigned char>(~SmartBuildBit);
}

Rect16 FolderHeader::rect(int offset) const {
    return {static_cast<std::int16_t>(word(offset)), static_cast<std::int16_t>(word(offset + 2)),
            static_cast<std::int16_t>(word(offset + 4)),
            static_cast<std::int16_t>(word(offset + 6))};
}

void FolderHeader::setRect(int offset, const Rect16& r) {
    setWord(offset, static_cast<std::uint16_t>(r.x));
    setWord(offset + 2, static_cast<std::uint16_t>(r.y));
    setWord(offset + 4, static_cast<std::uint16_t>(r.width));
    setWord(offset + 6, static_cast<std::uint16_t>(r.height));
}

} // namespace topicraft::folder
