/*
 * Fills the build's macro parsers and looks up font faces in what they hold, so rtfFontFace()
 * finds a font only after loadRtfMacros() has loaded it. The first load that fails ends the rest.
 */
#include "core/helpgen/walk/rtfmacroloading.h"

#include "core/base/ansi.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/analysis/topicstatementsource.h"
#include "core/tcml/builtintexts.h"

namespace topicraft::helpgen {

namespace {
constexpr std::string_view kRtfMacrosPrefix = "~RtfMacros";
}

std::optional<std::string> rtfFontFace(const HelpBuild& build, std::string_view fontName) {
    // The lookup comes first even for the folder's font: a name without an RtfFont gives nothing,
    // whatever the options say.
    std::optional<std::string> face = build.rtfMacros.valueOf("rtffont", fontName, "fontname");
    if (!face || *face == tcml::StatementParser::kInvalid)
        return std::nullopt;
    if (build.options.useFolderFont() && ansi::equalNoCase(fontName, kUserDefaultFont))
        return build.folder().header().topicFontFace();
    return face;
}

bool loadRtfMacros(HelpBuild& build) {
    const std::string_view context = tcml::StatementParser::kInternalContext;
    // The in-text parser gets only the schema; built-in macros and the folder's topics go into
    // rtfMacros alone.
    if (!build.rtfMacros.loadText(tcml::rtfMacrosSchema(), context) ||
        !build.inTextStatements.loadText(tcml::rtfMacrosSchema(), context) ||
        !build.rtfMacros.loadText(tcml::builtinRtfMacros(), context))
        return false;
    const auto cancelled = [&build] { return build.progress().cancelled(); };
    for (folder::QzAssociation* topic : build.folder().index().listTopics(kRtfMacrosPrefix)) {
        TopicStatementSource source(build.folder(), *topic);
        if (!build.rtfMacros.loadTopic(source, topic->name(), cancelled)) {
            // A cancelled load fails as well, but has no error position to open.
            if (build.rtfMacros.hasError())
                build.openTopicAt(topic->name(), build.rtfMacros.errorPosition());
            return false;
        }
    }
    return true;
}

} // namespace topicraft::helpgen
