#pragma once
// A started frame with the program's folder windows installed, prompts that
// answer from a script, and folders to open: the sample folder (a copy, so
// that saving never touches the build's) and folders built by hand.

#include "app/editors/topiclistview.h"
#include "app/folder/folderwindow.h"
#include "app/folder/folderwindowfactory.h"
#include "appfixture.h"
#include "core/platform/iprompts.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::testing {

// File and input dialogs answered in order; a dialog nobody announced
// fails the test.
class ScriptedPrompts : public platform::IPrompts {
public:
    ~ScriptedPrompts() override;
    void answerSave(std::optional<std::filesystem::path> file) {
        m_save.push_back(std::move(file));
    }
    void answerOpen(std::optional<std::filesystem::path> file) {
        m_open.push_back(std::move(file));
    }
    void answerInput(std::optional<std::string> text) { m_input.push_back(std::move(text)); }
    std::optional<std::filesystem::path> saveFileName(const platform::SaveFileRequest& r) override;
    std::optional<std::filesystem::path> openFileName(const platform::OpenFileRequest& r) override;
    std::optional<std::string> inputLine(const platform::InputLineRequest& r) override;

    std::vector<std::string> titles; // of every dialog shown, in order

private:
    template <class T>
    std::optional<T> take(std::deque<std::optional<T>>& answers, const std::string& title);
    std::deque<std::optional<std::filesystem::path>> m_save;
    std::deque<std::optional<std::filesystem::path>> m_open;
    std::deque<std::optional<std::string>> m_input;
};

class FolderWindowFixture : public AppFixture {
protected:
    ~FolderWindowFixture() override;
    void prepareFrame(app::TOrganizerFrame& frame) override;

    // A copy of the sample folder in the test's files.
    std::filesystem::path sampleFolder(std::string_view name = "SAMPLHLP.QXN");
    // A folder file of these topics (name, text), in sorted order unless
    // `userOrder` (then the order numbers are the positions given).
    std::filesystem::path folderFile(std::string_view name,
                                     const std::vector<std::pair<std::string, std::string>>& topics,
                                     bool userOrder = false);
    // Opens `file` through the frame; the window, or null.
    app::FolderWindow* open(const std::filesystem::path& file);
    app::FolderWindow* newFolder();
    QList<app::FolderWindow*> folderWindows();
    QList<app::TopicEditor*> topicEditors();
    // The names of the list's rows as the view shows them.
    std::vector<std::string> shownRows(app::FolderWindow* window);
    std::vector<int> shownSelection(app::FolderWindow* window);

    // Lets closed windows go: they are deleted once the event loop gets to them.
    static void settle();

    ScriptedPrompts m_prompts;
    std::unique_ptr<app::FolderWindowFactory> m_factory;
};

} // namespace topicraft::testing
