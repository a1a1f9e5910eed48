#pragma once
// The associations of the configuration directory's WIN.INI, section
// [Extensions]: a key is an extension without its dot, its value the command
// that opens such a document, "^" standing for the document's name without
// its extension ("hpj=/opt/hc/hc31 ^.hpj"). Documents whose extension has no
// entry go to the desktop's own associations when one is given.
//
// The value is split into words at blanks (a word in double quotes keeps its
// blanks); the document's name is put into a word only after the split, so
// whatever a file name holds, it stays one argument. A value without "^"
// gets the document as its last argument.

#include "core/platform/iassociations.h"

#include <string_view>

namespace topicraft::platform {

class WinIniAssociations : public IAssociations {
public:
    explicit WinIniAssociations(std::filesystem::path mainIni,
                                const IAssociations* desktop = nullptr)
        : m_mainIni(std::move(mainIni)), m_desktop(desktop) {}

    AssociationResult commandFor(const std::filesystem::path& document) const override;

    // The argument list of one [Extensions] value for `document`; empty when
    // the value names no program.
    static std::vector<std::string> commandOf(std::string_view entry,
                                              const std::filesystem::path& document);

private:
    std::filesystem::path m_mainIni;
    const IAssociations* m_desktop;
};

} // namespace topicraft::platform
