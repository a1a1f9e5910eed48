// Recovery copies: the store opens at start-up, the documents that an ended
// run left are offered back, and the frame tells the keeper which of its
// windows can hold a recovered text.
#include "app/editors/irecoverabledocument.h"
#include "app/editors/qzmdichild.h"
#include "app/editors/textfileeditor.h"
#include "app/shell/documentrequest.h"
#include "app/shell/ifolderwindowfactory.h"
#include "app/shell/recoverykeeper.h"
#include "app/shell/torganizerframe.h"
#include "core/base/ansi.h"
#include "core/base/fileio.h"

#include <QMdiArea>

namespace topicraft::app {

void TOrganizerFrame::startRecovery() {
    m_recovery = std::make_unique<RecoveryKeeper>(
        m_settings.directory() / std::string(folder::RecoveryStore::kDirectoryName),
        [this] { return recoverableDocuments(); });
    m_recovery->watch(m_mdi);
    m_recovery->offerRestore([this](const folder::RecoveryEntry& e) { return openRecovered(e); },
                             m_options.recoveryAnswer);
}

std::vector<IRecoverableDocument*> TOrganizerFrame::recoverableDocuments() const {
    std::vector<IRecoverableDocument*> out;
    for (QzMDIChild* child : documentWindows())
        if (auto* d = dynamic_cast<IRecoverableDocument*>(child))
            out.push_back(d);
    return out;
}

IRecoverableDocument* TOrganizerFrame::openRecovered(const folder::RecoveryEntry& entry) {
    const std::filesystem::path file = entry.document;
    // A file removed since, or a topic of a folder that never had a name,
    // still has its text: it comes back in an untitled text file editor, to
    // be saved or pasted where the user chooses.
    if (file.empty() || !fileio::nameExists(file))
        return newTextEditor();
    if (entry.kind == folder::RecoveryEntry::Kind::TextFile)
        return openTextEditor(file);
    // The topic opens once its folder window stands in the area (a window
    // still being made has no area to open editors in); names from outside
    // come in UTF-8.
    if (!openDocument({.path = file.string()}))
        return nullptr;
    QzMDIChild* folderWindow = findDocument(file, ChildKind::FolderWindow);
    if (!folderWindow || !m_folderFactory)
        return nullptr;
    m_folderFactory->openTopic(folderWindow, ansi::toUtf8(entry.topic));
    for (IRecoverableDocument* d : recoverableDocuments())
        if (d->recoveryKind() == IRecoverableDocument::Kind::Topic &&
            ansi::equalNoCase(d->recoveryTopic(), entry.topic) &&
            fileio::sameFile(d->recoveryDocument(), file))
            return d;
    return nullptr;
}

} // namespace topicraft::app
