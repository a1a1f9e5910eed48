#pragma once
// Stand-ins for the topic editors and the folder window in desktop tests:
// editors that give and take placements, and a host that opens them the way
// the folder window does when a desktop is played back.

#include "core/folder/folder.h"
#include "core/folder/itopiceditor.h"

#include <functional>
#include <list>
#include <span>
#include <string>
#include <vector>

namespace topicraft::testing {

struct DesktopFakeEditor : folder::ITopicEditor {
    std::string topic;
    folder::EditorPlacement where;
    bool active = false, refuse = false, closed = false, activated = false;
    std::vector<std::string> calls; // option changes applied, in order

    bool isModified() const override { return false; }
    bool storeText() override { return true; }
    bool agreeToClose() override { return !refuse; }
    void close() override { closed = true; }
    folder::EditorPlacement placement() const override { return where; }
    bool isActive() const override { return active; }
    void activate() override { activated = true; }
    void applyTopicFont(const settings::LogFont& font, int points) override {
        calls.push_back("font " + font.faceName + " " + std::to_string(points));
    }
    void applyTabSize(int tab) override { calls.push_back("tab " + std::to_string(tab)); }
    void placeAnew() override { calls.push_back("place"); }
};

// Opens editors into the folder's registry; keeps them alive.
struct EditorDesk : folder::IFolderHost {
    folder::Folder* folder = nullptr;
    folder::NameRegistry<folder::ITopicEditor> registry;
    std::list<DesktopFakeEditor> editors;
    std::vector<std::pair<std::string, folder::EditorPlacement>> restored;
    int fronts = 0, minimized = 0, titles = 0, repaints = 0;
    bool fontMade = true;
    std::vector<unsigned char> defaults;
    // Called when a restored editor opens (Escape tests).
    std::function<void()> onOpen;

    void attach(folder::Folder& f) {
        folder = &f;
        f.setHost(this);
        f.setEditorRegistry(&registry);
    }
    // An editor for `name` as the topic editor would open it.
    DesktopFakeEditor* open(const std::string& name, const folder::EditorPlacement& where = {}) {
        folder::QzAssociation* e = folder->index().find(name);
        if (!e || !folder->makeWorkingCopy(*e, false))
            return nullptr;
        DesktopFakeEditor& ed = editors.emplace_back();
        ed.topic = name;
        ed.where = where;
        registry.add(e->value().workingCopyName(), &ed);
        return &ed;
    }
    // Every editor leaves the registry as a closed window does.
    void forgetClosed() {
        for (DesktopFakeEditor& ed : editors)
            if (ed.closed)
                if (auto* e = folder->index().find(ed.topic))
                    registry.remove(e->value().workingCopyName());
    }
    DesktopFakeEditor* editorFor(const std::string& name) {
        for (DesktopFakeEditor& ed : editors)
            if (ed.topic == name && !ed.closed)
                return &ed;
        return nullptr;
    }

    folder::ITopicEditor* openRestoredTopic(folder::QzAssociation& topic,
                                            const folder::EditorPlacement& where) override {
        restored.emplace_back(topic.key().text(), where);
        DesktopFakeEditor* ed = open(topic.key().text(), where);
        if (onOpen)
            onOpen();
        return ed;
    }
    void bringToFront() override { ++fronts; }
    void minimizeWindow() override { ++minimized; }
    bool canMakeTopicFont(const settings::LogFont&, int) override { return fontMade; }
    void titleChanged() override { ++titles; }
    void setNewFolderDefaults(
        std::span<const unsigned char, folder::FolderHeader::kNewFolderDefaultsSize> bytes)
        override {
        defaults.assign(bytes.begin(), bytes.end());
    }
    void repaintList() override { ++repaints; }
};

} // namespace topicraft::testing
