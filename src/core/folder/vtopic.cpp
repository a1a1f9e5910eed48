/*
 * Copies a topic's sort keys from its window record and reaches, through the entry a key is part
 * of, the scratch file kept among that entry's rare parts.
 */
#include "core/folder/vtopic.h"

#include "core/base/softassert.h"
#include "core/folder/qzassociation.h"

namespace topicraft::folder {

void VTopic::takeOrderKeys(const TopicWindowRecord& record) {
    for (int i = 0; i < TopicWindowRecord::kOrderKeyCount; ++i)
        m_orderKeys[static_cast<size_t>(i)] = record.orderKey(i);
}

QzAssociation* VTopic::entry() const {
    // The key is the entry's first base: the entry begins where it does.
    return m_inEntry ? static_cast<QzAssociation*>(const_cast<VTopic*>(this)) : nullptr;
}

const std::filesystem::path* VTopic::scratchFile() const {
    const QzAssociation* e = entry();
    const EntryExtras* extras = e ? e->value().extras() : nullptr;
    return extras ? extras->scratchFile() : nullptr;
}

void VTopic::setScratchFile(const std::filesystem::path& path) {
    QzAssociation* e = entry();
    // A key alone has nowhere to keep the path, so the call ends here.
    TOPICRAFT_ASSERT(e, return );
    e->value().makeExtras().setScratchFile(path);
}

void VTopic::clearScratchFile() {
    QzAssociation* e = entry();
    // Tested first because makeExtras() would otherwise allocate the rare parts just to clear
    // nothing.
    if (e && e->value().extras())
        e->value().makeExtras().clearScratchFile();
}

} // namespace topicraft::folder
