/*
 * Answers whether a name is a help topic: it must be non-special and in the folder's index.
 */
#include "core/helpgen/analysis/reservedtopicnames.h"

#include "core/folder/folder.h"

namespace topicraft::helpgen {

bool FolderTopicNames::isHelpTopicName(std::string_view name) const {
    return !isSpecialTopicName(name) && m_folder->index().find(name) != nullptr;
}

} // namespace topicraft::helpgen
