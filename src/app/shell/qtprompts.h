#pragma once
// The program's file and input dialogs behind the prompt interface.

#include "core/platform/iprompts.h"

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace topicraft::app {

class QtPrompts : public platform::IPrompts {
public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}
    std::optional<std::filesystem::path>
    saveFileName(const platform::SaveFileRequest& request) override;
    std::optional<std::filesystem::path>
    openFileName(const platform::OpenFileRequest& request) override;
    std::optional<std::vector<std::filesystem::path>>
    openFileNames(const platform::OpenFileRequest& request) override;
    std::optional<std::string> inputLine(const platform::InputLineRequest& request) override;
    std::optional<int> choose(const platform::ChoiceRequest& request) override;

    // Where the last dialog's chosen file was: the next dialog starts there.
    const std::filesystem::path& lastDirectory() const { return m_lastDirectory; }

private:
    QString startPath(const std::filesystem::path& initial) const;
    // Runs `dialog` until the user cancels or chooses a file `accepts` takes.
    std::optional<std::filesystem::path>
    run(QFileDialog& dialog, const std::function<bool(const std::filesystem::path&)>& accepts);

    QWidget* m_owner;
    std::filesystem::path m_lastDirectory;
};

} // namespace topicraft::app
