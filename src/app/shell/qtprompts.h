#pragma once
// The program's file and input dialogs behind the prompt interface.

#include "core/platform/iprompts.h"

class QWidget;

namespace topicraft::app {

class QtPrompts : public platform::IPrompts {
public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}
    std::optional<std::filesystem::path>
    saveFileName(const platform::SaveFileRequest& request) override;
    std::optional<std::filesystem::path>
    openFileName(const platform::OpenFileRequest& request) override;
    std::optional<std::string> inputLine(const platform::InputLineRequest& request) override;

private:
    QWidget* m_owner;
};

} // namespace topicraft::app
