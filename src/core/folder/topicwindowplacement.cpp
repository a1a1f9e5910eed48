/*
 * Turns the folder header's open mode into the rectangle for a new topic window and keeps the
 * header's previous-topic rectangle current. Both jobs read the mode from the header on each call,
 * so a changed option takes effect at the next window.
 */
#include "core/folder/topicwindowplacement.h"

#include "core/folder/folderoptions.h"

namespace topicraft::folder {

namespace {

using OpenMode = FolderOptions::OpenMode;

OpenMode openMode(const FolderHeader& header) {
    return FolderOptions::fromHeader(header, false).openMode;
}

} // namespace

std::optional<Rect16> usableRect(const Rect16& rect) {
    if (!rect.recorded() || rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    return rect;
}

std::optional<Rect16> topicOpenRect(const FolderHeader& header, const TopicWindowRecord& record) {
    Rect16 rect;
    switch (openMode(header)) {
    case OpenMode::Cascaded:
        return std::nullopt;
    case OpenMode::LastPosition:
        rect = record.rect();
        break;
    case OpenMode::OnTop:
        rect = header.rect(FolderHeader::PreviousTopicRect);
        break;
    }
    // A record without a usable rectangle also ends as nothing, so LastPosition and OnTop fall
    // back to the cascade.
    return usableRect(rect);
}

bool notePreviousTopicRect(FolderHeader& header, const Rect16& rect) {
    const Rect16 previous = header.rect(FolderHeader::PreviousTopicRect);
    const bool follow = openMode(header) == OpenMode::OnTop || !previous.recorded();
    // An equal rectangle returns false, so a window reported where it already stood does not count
    // as a change.
    if (!follow || previous == rect)
        return false;
    header.setRect(FolderHeader::PreviousTopicRect, rect);
    return true;
}

} // namespace topicraft::folder
