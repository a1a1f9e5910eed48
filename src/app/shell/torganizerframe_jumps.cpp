// Where jumps lead outside their own document, and Go Back on the jump chain.
#include "app/editors/irecoverabledocument.h"
#include "app/editors/qzmdichild.h"
#include "app/shell/commandline.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/torganizerframe.h"
#include "app/text/qtext.h"
#include "core/base/ansi.h"
#include "core/base/messageservice.h"

#include <QMdiArea>
#include <unistd.h>

namespace topicraft::app {

namespace {

// A jump text of this many characters or more is no file name.
constexpr std::size_t kMaxJumpText = 260;

bool isFolderFile(const std::filesystem::path& path) {
    return ansi::endsWithNoCase(path.string(), ".QXN");
}

} // namespace

bool TOrganizerFrame::openOutsideTarget(const OutsideTarget& jump) {
    if (jump.target.empty() || jump.target.size() >= kMaxJumpText) {
        messages().error(msg::InvalidJumpQxn);
        return false;
    }
    if (DocumentRequest::isWebAddress(jump.target))
        return openExternal(qtext(jump.target), QString());
    DocumentRequest request = CommandLine::parse(jump.target);
    const std::optional<long> caret = jump.caret ? jump.caret : request.caret;
    std::filesystem::path path = request.path;
    if (path.is_relative()) {
        // The document's own directory must be one we can enter.
        std::error_code ec;
        if (jump.baseDirectory.empty() || !std::filesystem::is_directory(jump.baseDirectory, ec) ||
            ::access(jump.baseDirectory.c_str(), X_OK) != 0)
            return false;
        path = jump.baseDirectory / path;
    }
    path = path.lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        messages().error(msg::JumpFileMissing);
        return false;
    }
    if (isFolderFile(path)) {
        // A folder that opens now opens a plain jump's topic itself, once it
        // is set up; everything else is shown in the window afterwards.
        const bool wasOpen = findDocument(path, ChildKind::FolderWindow) != nullptr;
        const bool byOpening = !wasOpen && !jump.selectOnly && !caret;
        if (!openFolder(path, byOpening ? request.topic : std::string()))
            return false;
        if (!request.topic.empty() && m_folderFactory && !byOpening) {
            if (QzMDIChild* window = findDocument(path, ChildKind::FolderWindow))
                m_folderFactory->showJumpTopic(window, request.topic, jump.selectOnly, caret);
        }
        return true;
    }
    if (request.hasTextWindowHint())
        return openTextEditor(path, caret, qtext(request.anchor())) != nullptr;
    return openExternal(qtext(path.string()), qtext(path.parent_path().string()));
}

bool TOrganizerFrame::goBackEnabled() const {
    if (m_jumpChain.empty())
        return false;
    // A folder not yet saved under a name has nowhere to come back to.
    QzMDIChild* child = activeChild();
    if (!child)
        return true;
    if (child->kind() == ChildKind::FolderWindow)
        return !child->documentPath().empty();
    if (child->kind() == ChildKind::TopicEditor)
        if (auto* topic = dynamic_cast<IRecoverableDocument*>(child))
            return !topic->recoveryDocument().empty();
    return true;
}

void TOrganizerFrame::goBack() {
    if (!goBackEnabled())
        return;
    const std::optional<jumps::TJumpInfo> entry = m_jumpChain.pop();
    if (!entry)
        return;
    const std::filesystem::path file = entry->fileName;
    OutsideTarget back;
    back.target = entry->fileName + "::" + ansi::toUtf8(entry->target);
    back.baseDirectory = file.parent_path();
    back.selectOnly = entry->fromList;
    if (!entry->fromList && entry->caret >= 0)
        back.caret = entry->caret;
    openOutsideTarget(back);
}

} // namespace topicraft::app
