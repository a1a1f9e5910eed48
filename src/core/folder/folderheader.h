#pragma once
// The 834-byte folder header: every per-folder option, kept as the bytes of
// the file (reserved fields are written back as they were read) with typed
// access to the named fields.

#include "core/base/bytefields.h"
#include "core/folder/rect16.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::folder {

class FolderHeader {
public:
    static constexpr int kSize = 834;
    static constexpr int kOldSize = 746; // the header of format versions 9047 and 9048
    // The old header lacks the 26 bytes before the printout options record and
    // everything after the last export file.
    static constexpr int kOldPrefixSize = 62;

    // Offsets of the fields inside the header.
    enum Offset : int {
        WordWrapDefault = 0,
        AutoIndentDefault = 2,
        TopicFont = 4, // LOGFONT, 50 bytes
        FontPointSize = 54,
        TabSize = 56,
        RestoreDesktop = 58,
        UserOrder = 60,
        NoEditorOnAdd = 62,
        PrintTitle = 88, // printout options record: title 81 bytes, page break word
        PrintPageBreak = 88 + 81,
        HelpGenOptionsRecord = 171, // 198 bytes
        HelpTitle = 171,
        HelpCopyright = 171 + 51,
        HelpFontStandard = 171 + 102,
        HelpGenFlags = 171 + 196,
        WindowTitle = 369,
        OpenAtLastPosition = 410,
        OpenOnTop = 412,
        WindowRect = 414,
        PreviousTopicRect = 422,
        LastActiveTopic = 430,
        ImportFilter = 686,
        LastExportFile = 692,
        OptionBits = 772,
        PrefixDateTime = 774,
        LongDate = 776,
        HorizontalScrolling = 778,
        ListFontSize = 784,
    };
    // The leading options that the application keeps as the defaults of a new
    // folder: everything before the printout options record.
    static constexpr int kNewFolderDefaultsSize = PrintTitle;
    static constexpr int kPrintTitleSize = 81;
    static constexpr int kWindowTitleSize = 41;
    static constexpr int kLastActiveTopicSize = 256;
    static constexpr int kHelpGenOptionsSize = 198;
    // The value of the restore-desktop word that marks a desktop recorded only
    // because the application records every desktop.
    static constexpr std::uint16_t kRecordedForApplication = 99;

    enum OptionBit : unsigned char { PrefixDateBit = 1 << 0, NoBackupBit = 1 << 1 };
    enum HelpGenBit : unsigned char {
        IncludeFileBit = 1 << 0,
        NoWaitBit = 1 << 1,
        SmartBuildBit = 1 << 2,
        KeepHpjBit = 1 << 3,
    };

    // The header of a new folder: help font choice 1, list font size 10,
    // window rectangles not recorded, everything else zero.
    FolderHeader();

    // An 834-byte header made from the 746-byte header of an older version.
    static FolderHeader fromOldHeader(const unsigned char* old);

    std::array<unsigned char, kSize>& bytes() { return m_bytes; }
    const std::array<unsigned char, kSize>& bytes() const { return m_bytes; }

    std::uint16_t word(int offset) const { return getWord(m_bytes.data() + offset); }
    void setWord(int offset, std::uint16_t v) { putWord(m_bytes.data() + offset, v); }
    // The text of a NUL-terminated field (up to its first NUL or its end).
    std::string fixedString(int offset, int size) const {
        return std::string(fieldText(m_bytes.data() + offset, static_cast<std::size_t>(size)));
    }
    // Stores at most size - 1 characters, zero-filled to the end of the field;
    // a field that already holds the text keeps its bytes, so a header read and
    // written back unchanged stays byte-identical.
    void setFixedString(int offset, int size, std::string_view text) {
        putTextIfChanged(m_bytes.data() + offset, static_cast<std::size_t>(size), text);
    }

    bool userOrder() const { return getFlag(m_bytes.data() + UserOrder); }
    void setUserOrder(bool on) { putFlag(m_bytes.data() + UserOrder, on); }
    std::uint16_t restoreDesktop() const { return word(RestoreDesktop); }
    std::string title() const { return fixedString(WindowTitle, kWindowTitleSize); }
    std::string printTitle() const { return fixedString(PrintTitle, kPrintTitleSize); }
    // The face of the topic font; an empty face stands for the program's
    // standard text font.
    std::string topicFontFace() const;
    std::uint16_t listFontSize() const { return word(ListFontSize); }
    bool noBackup() const { return (m_bytes[OptionBits] & NoBackupBit) != 0; }
    void setNoBackup(bool on) { setBit(m_bytes[OptionBits], NoBackupBit, on); }
    bool smartBuild() const { return (m_bytes[HelpGenFlags] & SmartBuildBit) != 0; }
    void setSmartBuild(bool on) { setBit(m_bytes[HelpGenFlags], SmartBuildBit, on); }

    Rect16 rect(int offset) const { return getRect(m_bytes.data() + offset); }
    void setRect(int offset, const Rect16& r) { putRect(m_bytes.data() + offset, r); }

    friend bool operator==(const FolderHeader&, const FolderHeader&) = default;

private:
    std::array<unsigned char, kSize> m_bytes{};
};

} // namespace topicraft::folder
