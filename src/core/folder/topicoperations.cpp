#include "core/folder/topicoperations.h"

#include "core/base/ansi.h"
#include "core/base/fileio.h"
#include "core/base/memoryguard.h"
#include "core/base/messageservice.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/folder/topicnames.h"

#include <fcntl.h>

namespace topicraft::folder {

QzAssociation* addTopicWithText(Folder& folder, std::string_view rawName, std::string_view text) {
    return guardMemory([&]() -> QzAssociation* {
        std::string name = cleanTopicName(rawName);
        if (!isStorableTopicName(name)) {
            messages().error(msg::InvalidTopicName, ansi::toUtf8(rawName));
            return nullptr;
        }
        std::filesystem::path wc = folder.newWorkingCopyName();
        if (wc.empty()) {
            messages().error(msg::CantCreateTempFile, folder.scratchDirectory().string());
            return nullptr;
        }
        QzAssociation* e = folder.index().addTopic(name, wc.string());
        if (!e)
            return nullptr;
        const FolderHeader& h = folder.header();
        e->value().record().setWordWrap(h.word(FolderHeader::WordWrapDefault) != 0);
        e->value().record().setAutoIndent(h.word(FolderHeader::AutoIndentDefault) != 0);
        e->key().takeOrderKeys(e->value().record());
        int row = folder.list().insert(&e->key());
        if (row < 0) {
            folder.index().removeTopic(name);
            messages().error(msg::NoMoreTopics);
            return nullptr;
        }
        fileio::UniqueFd fd(
            ::open(wc.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        const bool opened = static_cast<bool>(fd);
        const bool written = opened && fileio::writeAll(fd.get(), text.data(), text.size());
        const bool closed = fd.close();
        if (!written || !closed) {
            folder.list().removeRow(row);
            folder.index().removeTopic(name);
            if (!opened)
                messages().error(msg::CantCreateTempFile, wc.string());
            else
                messages().error(msg::CantWriteFile, stringRing().load(msg::TemporaryFileKind),
                                 wc.string());
            fileio::removeFile(wc);
            return nullptr;
        }
        folder.setModified();
        return e;
    });
}

} // namespace topicraft::folder
