#pragma once
// An untitled folder with prompts answered from a script and an editor
// registry, for the folder operations on topics.

#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"
#include "core/folder/nameregistry.h"
#include "core/folder/topicoperations.h"
#include "folderfixture.h"
#include "scriptedprompts.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace topicraft::testing {

// An open topic editor as far as the folder can see one.
struct FakeEditor : folder::ITopicEditor {
    bool modified = false;
    bool closed = false;
    bool closedWithoutSaving = false;
    bool wrap = false;
    bool refuseClose = false;
    int stores = 0;
    std::string title;
    // What storeText writes into the working copy (when set).
    std::string text;
    std::filesystem::path workingCopy;

    bool isModified() const override { return modified; }
    bool storeText() override;
    bool agreeToClose() override { return !refuseClose; }
    void close() override { closed = true; }
    void closeWithoutSaving() override { closedWithoutSaving = true; }
    void setTopicName(std::string_view name) override { title = name; }
    bool wordWrap() const override { return wrap; }
    void setWordWrap(bool on) override { wrap = on; }
};

struct OperationFolder {
    FolderFixture fx;
    ScriptedPrompts prompts;
    folder::NameRegistry<folder::ITopicEditor> editors;
    std::list<FakeEditor> open;
    std::unique_ptr<folder::Folder> f;

    explicit OperationFolder(const std::vector<std::string>& names = {});
    folder::QzAssociation* topic(std::string_view name) const { return f->index().find(name); }
    int row(std::string_view name) const;
    // Selects exactly these rows.
    void select(const std::vector<int>& rows);
    // An editor open on the topic, registered under its working copy.
    FakeEditor& openEditor(std::string_view name);
};

} // namespace topicraft::testing
