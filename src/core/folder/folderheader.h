#pragma once
// The 834-byte folder header: every per-folder option, kept as the bytes of
// the file (reserved fields are written back as they were read) with typed
// access to the named fields.

#include "core/base/littleendian.h"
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
    std::string fixedString(int offset, int size) const;
    // Stores at most size - 1 characters and a NUL; the padding after stays.
    void setFixedString(int offset, int size, std::string_view text);

    bool userOrder() const { return word(UserOrder) != 0; }
    void setUserOrder(bool on) { setWord(UserOrder, on ? 1 : 0); }
    std::uint16_t restoreDesktop() const { return word(RestoreDesktop); }
    std::string title() const { return fixedString(WindowTitle, kWindowTitleSize); }
    std::string printTitle() const { return fixedString(PrintTitle, kPrintTitleSize); }
    std::uint16_t listFontSize() const { return word(ListFontSize); }
    bool noBackup() const { return (m_bytes[OptionBits] & NoBackupBit) != 0; }
    void setNoBackup(bool on);
    bool smartBuild() const { return (m_bytes[HelpGenFlags] & SmartBuildBit) != 0; }
    void setSmartBuild(bool on);

    Rect16 rect(int offset) const;
    void setRect(int offset, const Rect16& r);

    friend bool operator==(const FolderHeader&, const FolderHeader&) = default;

private:
    std::array<unsigned char, kSize> m_bytes{};
};

} // namespace topicraft::folder
