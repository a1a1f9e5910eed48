/*
 * Builds an untitled folder filled with small topics and stands in for the editors open on them.
 * An editor is registered under its topic's working copy name, which is how the folder's
 * operations can reach it.
 */
#include "operationfixture.h"

#include <gtest/gtest.h>

namespace topicraft::testing {

bool FakeEditor::storeText() {
    ++stores;
    if (!modified)
        return true;
    modified = false;
    writeFileBytes(workingCopy, text);
    return true;
}

OperationFolder::OperationFolder(const std::vector<std::string>& names) : f(fx.make()) {
    f->setPrompts(&prompts);
    f->setEditorRegistry(&editors);
    for (const std::string& n : names)
        EXPECT_TRUE(folder::addTopicWithText(*f, n, n + " text\r\n")) << n;
    // Adding the topics counts as a change, so the mark is cleared to let tests see only their
    // own.
    f->setModified(false);
}

int OperationFolder::row(std::string_view name) const {
    folder::QzAssociation* e = topic(name);
    return e ? f->list().rowOf(&e->key()) : -1;
}

void OperationFolder::select(const std::vector<int>& rows) {
    f->list().clearSelection();
    for (int r : rows)
        f->list().setSelected(r, true);
}

FakeEditor& OperationFolder::openEditor(std::string_view name) {
    folder::QzAssociation* e = topic(name);
    EXPECT_TRUE(e && f->makeWorkingCopy(*e, false)) << name;
    // A std::list keeps its elements in place, so the registered pointer and the returned
    // reference survive later calls.
    FakeEditor& ed = open.emplace_back();
    ed.workingCopy = e->value().workingCopyName();
    ed.title = e->name();
    editors.add(e->value().workingCopyName(), &ed);
    return ed;
}

} // namespace topicraft::testing
