#pragma once
// The desktop program's print commands: the questions before a job (the
// printout options of a folder, the print dialog), the status window during
// it, and the engine's print commands in between. Folder windows, editors and
// the text viewer all print through here.

#include "core/print/printcommands.h"
#include "core/settings/logfont.h"

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace topicraft::folder {
class Folder;
}
namespace topicraft::settings {
struct Preferences;
class ProgramSettings;
} // namespace topicraft::settings

namespace topicraft::app {

class IPrintDialog;

class DesktopPrinting {
public:
    DesktopPrinting(IPrintDialog& dialog, const settings::Preferences& preferences,
                    const settings::ProgramSettings& program, QWidget* parent);

    // Print All Topics and Print Selected Topics: open editors store their
    // text first; false when nothing was printed.
    bool printTopics(folder::Folder& folder, print::TopicSelection which);
    // Print List of Topics: the names as the list shows them.
    bool printTopicNames(const folder::Folder& folder);
    // An editor's or the text viewer's text under `title` (UTF-8). A folder
    // given is one the output must not replace.
    struct TextJob {
        QString title;
        QString text;
        bool wordWrap = true;
        std::optional<settings::LogFont> font;
        int tabSize = 8;
        const folder::Folder* folder = nullptr;
    };
    bool printText(const TextJob& job);

    // The text as the print engine takes it (ANSI); a character without an
    // ANSI form prints as "?".
    static std::string ansiText(const QString& text);

private:
    using Job = std::function<bool(const print::PrintContext&)>;
    bool run(const folder::Folder* folder, const Job& job);

    IPrintDialog& m_dialog;
    const settings::Preferences& m_preferences;
    const settings::ProgramSettings& m_program;
    QWidget* m_parent;
};

} // namespace topicraft::app
