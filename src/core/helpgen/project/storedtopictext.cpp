#include "core/helpgen/project/storedtopictext.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

namespace topicraft::helpgen {

bool readTopicText(const folder::Folder& folder, const folder::QzAssociation& topic,
                   std::string& out) {
    out.clear();
    const std::unique_ptr<folder::TMemoFile> reader = folder.openContent(topic);
    if (!reader)
        return false;
    reader->readAll(out);
    if (reader->readError()) {
        // A text cut short would go into the help file as if it were whole.
        out.clear();
        messages().error(msg::CantOpenFile, ansi::toUtf8(topic.name()), folder.displayName());
        return false;
    }
    return true;
}

} // namespace topicraft::helpgen
