/*
 * Carries folder options from header bytes to editable values and back, then out to the open
 * windows. fromHeader() fills the values, store() checks them and writes them into a header the
 * caller passes, and apply() compares that header with the folder's own to find what changed. The
 * folder must therefore still hold its old header when apply() runs; if both are equal, only the
 * new-folder defaults and the title notice go out.
 */
#include "core/folder/folderoptions.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace topicraft::folder {

namespace {

constexpr int kFontBytes = settings::LogFont::kSize;

bool sameBytes(const FolderHeader& a, const FolderHeader& b, int offset, int size) {
    return std::equal(a.bytes().begin() + offset, a.bytes().begin() + offset + size,
                      b.bytes().begin() + offset);
}

// Accepts a whole decimal number from 2 to 16, with blanks around it allowed: " 8 " gives 8, while
// "17", "4x" and an empty text give nothing. Comparing ptr with end is what refuses "4x", since
// from_chars stops at the x without an error.
std::optional<int> tabSizeOf(std::string_view text) {
    text = ansi::trimBlanks(text);
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < FolderOptions::kMinTabSize ||
        value > FolderOptions::kMaxTabSize)
        return std::nullopt;
    return value;
}

} // namespace

FolderOptions FolderOptions::fromHeader(const FolderHeader& h, bool untitled) {
    FolderOptions o;
    o.titleEditable = !untitled;
    o.title = untitled ? stringRing().load(msg::UntitledName) : ansi::toUtf8(h.title());
    o.tabSize = std::to_string(h.word(FolderHeader::TabSize));
    o.font = settings::LogFont::fromBytes(h.bytes().data() + FolderHeader::TopicFont);
    o.fontPointSize = h.word(FolderHeader::FontPointSize);
    // If both words are set, on top wins over last position; if neither is, the mode stays
    // cascaded. The date prefix below is ranked the same way, date and time before date.
    if (h.word(FolderHeader::OpenOnTop) != 0)
        o.openMode = OpenMode::OnTop;
    else if (h.word(FolderHeader::OpenAtLastPosition) != 0)
        o.openMode = OpenMode::LastPosition;
    if (h.word(FolderHeader::PrefixDateTime) != 0)
        o.prefix = Prefix::DateTime;
    else if (h.bytes()[FolderHeader::OptionBits] & FolderHeader::PrefixDateBit)
        o.prefix = Prefix::Date;
    o.longDate = h.word(FolderHeader::LongDate) != 0;
    o.restoreDesktop = h.restoreDesktop() != 0;
    o.noEditorOnAdd = h.word(FolderHeader::NoEditorOnAdd) != 0;
    o.noBackup = h.noBackup();
    return o;
}

bool FolderOptions::store(FolderHeader& header, bool noRestoreFolder,
                          const std::string& settingsFile, Field* failed) const {
    auto refuse = [failed](Field f) {
        if (failed)
            *failed = f;
        return false;
    };
    const std::optional<int> tab = tabSizeOf(tabSize);
    if (!tab) {
        messages().error(msg::InvalidTabSize, kMinTabSize, kMaxTabSize);
        return refuse(Field::TabSize);
    }
    std::string storedTitle;
    if (titleEditable) {
        std::string ansiTitle, bad;
        if (!ansi::fromUtf8(title, ansiTitle, &bad)) {
            messages().error(msg::FolderTitleNotAnsi, title, bad);
            return refuse(Field::Title);
        }
        // Trimming and cutting follow the conversion because the field counts ANSI bytes: 41 with
        // the closing NUL, so 40 for text. The UTF-8 form may be longer and still fit.
        storedTitle = std::string(ansi::trimBlanks(ansiTitle)).substr(0, kTitleLength);
        if (ansi::equalNoCase(storedTitle, stringRing().load(msg::UntitledName)))
            storedTitle.clear();
    }
    // All edits go to a copy, so `header` still tells further down whether restoring was on
    // before.
    FolderHeader h = header;
    if (titleEditable)
        h.setFixedString(FolderHeader::WindowTitle, FolderHeader::kWindowTitleSize, storedTitle);
    h.setWord(FolderHeader::TabSize, static_cast<std::uint16_t>(*tab));
    font.toBytes(h.bytes().data() + FolderHeader::TopicFont);
    h.setWord(FolderHeader::FontPointSize, fontPointSize);
    // Words that already say the same keep their bytes: an OK without a
    // change leaves the header as it was.
    auto flag = [&h](int offset, bool on) {
        if ((h.word(offset) != 0) != on)
            h.setWord(offset, on ? 1 : 0);
    };
    flag(FolderHeader::OpenAtLastPosition, openMode == OpenMode::LastPosition);
    flag(FolderHeader::OpenOnTop, openMode == OpenMode::OnTop);
    setBit(h.bytes()[FolderHeader::OptionBits], FolderHeader::PrefixDateBit,
           prefix == Prefix::Date);
    flag(FolderHeader::PrefixDateTime, prefix == Prefix::DateTime);
    flag(FolderHeader::LongDate, longDate);
    const bool wasRestoring = header.restoreDesktop() != 0;
    // A stored 99 counts as on, so leaving the option on keeps 99 instead of writing 1.
    flag(FolderHeader::RestoreDesktop, restoreDesktop);
    flag(FolderHeader::NoEditorOnAdd, noEditorOnAdd);
    h.setNoBackup(noBackup);
    if (restoreDesktop && !wasRestoring && noRestoreFolder)
        messages().information(MessageService::programName(), msg::NoRestoreFolderFlag,
                               settingsFile);
    header = h;
    if (failed)
        *failed = Field::None;
    return true;
}

void FolderOptions::apply(Folder& folder, const FolderHeader& chosen) {
    // Must be a copy: the folder's header is overwritten next, and the comparisons below need the
    // old values.
    const FolderHeader before = folder.header();
    if (chosen != before) {
        folder.header() = chosen;
        folder.setDesktopChanged();
    }
    IFolderHost& host = folder.host();
    // Sent even without a change. The span ends at byte 88, so font and tab size become defaults,
    // while the title at 369 and the open mode words at 410 and 412 do not.
    host.setNewFolderDefaults(std::span<const unsigned char, FolderHeader::kNewFolderDefaultsSize>(
        chosen.bytes().data(), FolderHeader::kNewFolderDefaultsSize));
    const std::vector<ITopicEditor*> editors = folder.editors();
    // The point size directly follows the font, 4 + 50 = 54, so two more bytes cover both in one
    // comparison.
    if (!sameBytes(before, chosen, FolderHeader::TopicFont, kFontBytes + 2)) {
        const settings::LogFont font =
            settings::LogFont::fromBytes(chosen.bytes().data() + FolderHeader::TopicFont);
        const int points = chosen.word(FolderHeader::FontPointSize);
        if (!host.canMakeTopicFont(font, points)) {
            messages().error(msg::CantCreateFont);
            return;
        }
        for (ITopicEditor* ed : editors)
            ed->applyTopicFont(font, points);
    }
    if (before.word(FolderHeader::TabSize) != chosen.word(FolderHeader::TabSize))
        for (ITopicEditor* ed : editors)
            ed->applyTabSize(chosen.word(FolderHeader::TabSize));
    host.titleChanged();
    auto mode = [](const FolderHeader& h) {
        return std::pair(h.word(FolderHeader::OpenAtLastPosition) != 0,
                         h.word(FolderHeader::OpenOnTop) != 0);
    };
    const bool placing = mode(chosen) != std::pair(false, false);
    // Going back to cascaded, (true, false) to (false, false), moves no window; last position to
    // on top, (true, false) to (false, true), places the editors anew.
    if (mode(before) != mode(chosen) && placing) {
        for (ITopicEditor* ed : editors)
            ed->placeAnew();
        host.repaintList();
    }
}

} // namespace topicraft::folder
