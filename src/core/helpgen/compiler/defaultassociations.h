#pragma once
// A fresh machine has no help compiler for project files and no viewer for
// help files. Our own compiler, topicraft-hc, fills the first gap: when the
// settings name no program for .HPJ files, it becomes that program (found
// beside the running program, in its build tree, or along PATH). When Wine is
// installed and nothing opens .HLP files, Wine's help viewer does.

#include <filesystem>

namespace topicraft::settings {
class ProgramSettings;
}

namespace topicraft::helpgen {

struct DefaultAssociations {
    bool hpjWritten = false;
    bool hlpWritten = false;
};

// Writes only what is missing; an author's own entries stay as they are.
DefaultAssociations installDefaultAssociations(const settings::ProgramSettings& settings,
                                               const std::filesystem::path& programDirectory);

} // namespace topicraft::helpgen
