#include "core/folder/topicwindowplacement.h"

namespace topicraft::folder {

TopicOpenMode topicOpenMode(const FolderHeader& header) {
    if (header.word(FolderHeader::OpenOnTop) != 0)
        return TopicOpenMode::OnTopOfPrevious;
    if (header.word(FolderHeader::OpenAtLastPosition) != 0)
        return TopicOpenMode::LastPosition;
    return TopicOpenMode::Cascade;
}

std::optional<Rect16> topicOpenRect(const FolderHeader& header, const TopicWindowRecord& record) {
    Rect16 rect;
    switch (topicOpenMode(header)) {
    case TopicOpenMode::Cascade:
        return std::nullopt;
    case TopicOpenMode::LastPosition:
        rect = record.rect();
        break;
    case TopicOpenMode::OnTopOfPrevious:
        rect = header.rect(FolderHeader::PreviousTopicRect);
        break;
    }
    // A stored rectangle without area cannot show a window.
    if (!rect.recorded() || rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    return rect;
}

bool notePreviousTopicRect(FolderHeader& header, const Rect16& rect) {
    const Rect16 previous = header.rect(FolderHeader::PreviousTopicRect);
    const bool follow =
        topicOpenMode(header) == TopicOpenMode::OnTopOfPrevious || !previous.recorded();
    if (!follow || previous == rect)
        return false;
    header.setRect(FolderHeader::PreviousTopicRect, rect);
    return true;
}

} // namespace topicraft::folder
