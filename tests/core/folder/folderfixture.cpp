/*
 * Writes folder bytes into a temp directory, opens them through a real Folder and reads topics and
 * rows back for comparison. Folders made by one fixture share its scratch directory, which the
 * constructor creates before any of them can need it.
 */
#include "folderfixture.h"

#include "core/folder/tmemofile.h"

#include <gtest/gtest.h>

namespace topicraft::testing {

FolderFixture::FolderFixture() {
    std::filesystem::create_directory(scratch());
}

std::filesystem::path FolderFixture::write(const std::string& name, const std::string& bytes) {
    auto p = m_dir / name;
    writeFileBytes(p, bytes);
    return p;
}

std::unique_ptr<folder::Folder> FolderFixture::make() {
    return std::make_unique<folder::Folder>(scratch());
}

std::unique_ptr<folder::Folder> FolderFixture::open(const std::string& bytes,
                                                    const std::string& name) {
    auto f = make();
    if (!f->open(write(name, bytes)))
        return nullptr;
    return f;
}

std::string topicText(const folder::Folder& f, std::string_view name) {
    const folder::QzAssociation* e = f.index().find(name);
    // The failure is recorded without stopping the test, and the caller gets an empty string. A
    // missing topic therefore differs from an empty one only by that failure.
    if (!e) {
        ADD_FAILURE() << "no topic " << name;
        return {};
    }
    auto reader = f.openContent(*e);
    if (!reader) {
        ADD_FAILURE() << "cannot read topic " << name;
        return {};
    }
    std::string text;
    EXPECT_TRUE(reader->readAll(text));
    return text;
}

std::vector<std::string> listedNames(const folder::Folder& f) {
    std::vector<std::string> names;
    for (int r = 0; r < f.list().count(); ++r)
        names.push_back(f.list().at(r)->text());
    return names;
}

} // namespace topicraft::testing
