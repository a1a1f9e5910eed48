/*
 * Writes the text of a help project file into a ByteSink, section by section. SectionWriter::run
 * calls one method per standard section, then adds the sections that only the folder's topics
 * name, then the ending; the first step to return false stops the rest. In a standard section the
 * text of a replace topic stands in for the generated lines, and without one an add-to topic's
 * text follows them. Author text and single values are converted to the OEM set unless the build
 * is in no-OEM mode, while window lines and startup macros go in as they are.
 */
#include "core/base/ansi.h"
#include "core/base/bytesink.h"
#include "core/base/dospaths.h"
#include "core/base/filenames.h"
#include "core/base/messageservice.h"
#include "core/base/oemtext.h"
#include "core/base/stringring.h"
#include "core/folder/folder.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/project/projectfile.h"
#include "core/helpgen/project/projectvalues.h"
#include "core/helpgen/project/storedtopictext.h"
#include "core/helpgen/project/windowlines.h"

#include <optional>
#include <vector>

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kReplacePrefix = "~HpjReplaceSection";
constexpr std::string_view kAddToPrefix = "~HpjAddToSection";
constexpr std::string_view kStartupPrefix = "~StartupHelpMacros";
// Each of these has its own method below; extraSections skips them so that their add-to text is
// not written a second time.
constexpr std::string_view kStandardSections[] = {"OPTIONS", "FILES", "MAP", "WINDOWS", "CONFIG"};
constexpr std::string_view kStandardFont = "MS Sans Serif";

// The words are views into `s` and last only as long as its text. Runs of blanks count as one
// separator, and a tab does not separate.
std::vector<std::string_view> blankSeparatedWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

class SectionWriter {
public:
    SectionWriter(HelpBuild& build, ByteSink& sink, bool windowsCompiler)
        : m_build(build), m_sink(sink), m_windowsCompiler(windowsCompiler),
          m_oem(!build.noOemMode()) {}

    // The && chain fixes the order of the sections in the file and ends at the first failure,
    // which has been reported by then. finish comes last because it flushes the sink.
    bool run() {
        return options() && files() && map() && windows() && config() && extraSections() &&
               finish();
    }

private:
    // The text of the topic named exactly `prefix`, a blank and `section`;
    // nothing when there is none or its text is empty. False when it exists
    // but cannot be read.
    bool sectionTopic(std::string_view prefix, std::string_view section,
                      std::optional<std::string>& text) {
        text.reset();
        std::string name(prefix);
        name += ' ';
        name += section;
        const folder::QzAssociation* topic = m_build.folder().index().find(name);
        if (!topic)
            return true;
        std::string t;
        if (!readTopicText(m_build.folder(), *topic, t))
            return false;
        // An empty topic counts as absent, so an empty replace topic does not wipe out the
        // generated part of its section.
        if (!t.empty())
            text = std::move(t);
        return true;
    }

    // Program text: its line feeds become the file's CR LF.
    void put(std::string_view generated) {
        // Expects bare line feeds: "a\nb" goes out as "a", CR LF, "b", but text that already has
        // CR LF would get a second CR. Stored topic text and finished window lines therefore go to
        // the sink without passing through here.
        std::size_t start = 0;
        for (std::size_t lf; (lf = generated.find('\n', start)) != std::string_view::npos;
             start = lf + 1) {
            m_sink.write(generated.substr(start, lf - start));
            m_sink.write("\r\n");
        }
        m_sink.write(generated.substr(start));
    }
    // Adds no line end after the text; header() and finish() begin with one, so whatever follows
    // still starts on a new line.
    void putAuthorText(std::string_view text) {
        m_sink.write(m_oem ? toOem(text) : std::string(text));
    }
    std::string value(std::string_view ansiText) const {
        return m_oem ? toOemValue(ansiText) : std::string(ansiText);
    }
    // A title or notice that came with a line break (a folder named so, a
    // stored or typed text) still means the same with a blank in its place.
    std::string textValue(std::string_view ansiText) const {
        // The replacement goes byte by byte, so a CR LF inside a title becomes two blanks.
        return value(withControlsAs(ansiText, ' '));
    }
    // A path with a line break names no other file: it is refused, even
    // where only its name is written (the batch file changes to its
    // directory by the full path).
    std::optional<std::string> pathValue(const std::filesystem::path& path) {
        if (holdsControlCharacter(dosPath(path))) {
            messages().error(msg::ControlCharInPath, withControlsAs(fullName(path), '?'));
            return std::nullopt;
        }
        return value(dosPathFrom(m_build.paths.hpj, path));
    }
    // The leading line ends close a last line that the author's text may have left open; otherwise
    // "[FILES]" could end up behind it on the same line. OPTIONS comes first in the file and
    // writes its own header without them.
    void header(std::string_view section) {
        put("\n\n[");
        put(section);
        put("]\n");
    }

    // The replace topic of a section, else the generated part and the add-to text.
    struct Section {
        std::optional<std::string> replaced;
        std::optional<std::string> added;
    };
    // The add-to topic is looked up only when there is no replacement, so `added` stays empty
    // beside a `replaced` text. False means that a topic exists but could not be read, not that
    // there is none.
    bool section(std::string_view name, Section& s) {
        if (!sectionTopic(kReplacePrefix, name, s.replaced))
            return false;
        return s.replaced || sectionTopic(kAddToPrefix, name, s.added);
    }

    bool options() {
        Section s;
        if (!section("OPTIONS", s))
            return false;
        put("[OPTIONS]\n");
        if (s.replaced) {
            putAuthorText(*s.replaced);
            return true;
        }
        const HelpGenOptions& o = m_build.options;
        put("TITLE=" + textValue(o.title) + "\n");
        if (!o.copyright.empty())
            put("COPYRIGHT=" + textValue(o.copyright) + "\n");
        put("CITATION=Help created with " + MessageService::programName() + "\n");
        put(o.compress ? "COMPRESS=1\n" : "COMPRESS=0\n");
        put("OLDKEYPHRASE=NO\n");
        if (o.optimizeCdRom)
            put("OPTCDROM=YES\n");
        const HelpTopicTable::Entry* contents = m_build.topics.contentsEntry();
        // The line is written even without a contents topic, then with nothing after the equals
        // sign.
        put("CONTENTS=" +
            value(contents ? contents->def.contextString.view() : std::string_view()) + "\n");
        if (m_windowsCompiler) {
            const std::string face = o.useFolderFont() ? m_build.folder().header().topicFontFace()
                                                       : std::string(kStandardFont);
            put("DEFFONT=" + face + ",8,0\n");
        }
        if (s.added)
            putAuthorText(*s.added);
        return true;
    }

    bool files() {
        Section s;
        if (!section("FILES", s))
            return false;
        // The header goes out before the path is checked. A refusal after it does no harm to the
        // file on disk, because writeProjectFile collects the sections in a string and drops it
        // when this returns false.
        header("FILES");
        if (s.replaced) {
            putAuthorText(*s.replaced);
            return true;
        }
        const std::optional<std::string> rtf = pathValue(m_build.paths.rtf);
        if (!rtf)
            return false;
        put(*rtf + "\n");
        if (s.added)
            putAuthorText(*s.added);
        return true;
    }

    bool map() {
        Section s;
        if (!section("MAP", s))
            return false;
        if (s.replaced) {
            header("MAP");
            putAuthorText(*s.replaced);
            return true;
        }
        const bool inc = m_build.options.generateInc;
        // With no INC file and no author text the section is left out, header included.
        if (!inc && !s.added)
            return true;
        std::optional<std::string> incPath;
        // The path is worked out only when the INC file is wanted, so an unusable one does not
        // stop a build that does without it.
        if (inc && !(incPath = pathValue(m_build.paths.inc)))
            return false;
        header("MAP");
        if (inc)
            put("#include <" + *incPath + ">\n");
        if (s.added)
            putAuthorText(*s.added);
        return true;
    }

    bool windows() {
        Section s;
        if (!section("WINDOWS", s))
            return false;
        header("WINDOWS");
        if (s.replaced) {
            putAuthorText(*s.replaced);
            return true;
        }
        std::string lines;
        bool mainDefined = false;
        if (!appendWindowLines(m_build, lines, mainDefined))
            return false;
        // These lines already end in CR LF, so they bypass put().
        m_sink.write(lines);
        // Gives the main window a plain line when no DefineWin statement defined it. A second
        // "main" line is avoided by the flag that appendWindowLines sets.
        if (!mainDefined)
            put("main=,,0,,\n");
        if (s.added)
            putAuthorText(*s.added);
        return true;
    }

    bool config() {
        Section s;
        if (!section("CONFIG", s))
            return false;
        if (s.replaced) {
            header("CONFIG");
            putAuthorText(*s.replaced);
            return true;
        }
        // Startup macros are help-macro calls, read by the help viewer in
        // the ANSI set: they go in as the author wrote them.
        std::vector<std::string> macros;
        // The macro texts are all read before anything is written: an unreadable topic then stops
        // the section before its header, and the test below knows whether there is anything to put
        // in it.
        for (const folder::QzAssociation* topic :
             m_build.folder().index().listTopics(kStartupPrefix)) {
            std::string text;
            if (!readTopicText(m_build.folder(), *topic, text))
                return false;
            if (!text.empty())
                macros.push_back(std::move(text));
        }
        // The section appears only if it would hold something: the browse buttons, a startup macro
        // or added text.
        const bool browse = !m_build.options.removeBrowse;
        if (!browse && macros.empty() && !s.added)
            return true;
        header("CONFIG");
        if (browse)
            put("BrowseButtons()\n");
        // The texts follow each other in the order of listTopics, after the browse buttons, with
        // no line end put between them.
        for (const std::string& text : macros) {
            m_sink.write(text);
            if (!m_sink.ok())
                return writeError();
        }
        if (s.added)
            putAuthorText(*s.added);
        return m_sink.ok() || writeError();
    }

    // Writes the sections that have no method of their own. A topic named "~HpjAddToSection
    // BAGGAGE" gives a [BAGGAGE] section with the topic's text, while one for "map" is skipped
    // here in any case of letters.
    bool extraSections() {
        for (const folder::QzAssociation* topic :
             m_build.folder().index().listTopics(kAddToPrefix)) {
            const std::vector<std::string_view> words = blankSeparatedWords(topic->name());
            // The second word becomes a section header line of its own.
            if (words.size() < 2 || holdsControlCharacter(words[1])) {
                messages().error(msg::InvalidHpjSectionTopic,
                                 ansi::toUtf8(withControlsAs(topic->name(), '?')));
                return false;
            }
            const std::string_view name = words[1];
            bool standard = false;
            for (std::string_view known : kStandardSections)
                standard = standard || ansi::equalNoCase(name, known);
            // The section's own method has dealt with this topic, either by adding its text or by
            // leaving it out in favour of a replacement.
            if (standard)
                continue;
            std::optional<std::string> text;
            if (!sectionTopic(kAddToPrefix, name, text))
                return false;
            // An empty topic leaves no bare header behind.
            if (!text)
                continue;
            header(name);
            putAuthorText(*text);
        }
        return true;
    }

    bool finish() {
        put("\n");
        if (!m_oem) {
            put(kAnsiProjectMark);
            put("\n");
        }
        // Flushed before the state is tested, so that a failure of the last buffered bytes is
        // still reported.
        m_sink.flush();
        return m_sink.ok() || writeError();
    }

    // Returns false so that callers can write `m_sink.ok() || writeError()` and report only on
    // failure.
    bool writeError() {
        messages().error(msg::CantWriteFile, stringRing().load(msg::ProjectFileKind),
                         fullName(m_build.paths.hpj));
        return false;
    }

    HelpBuild& m_build;
    ByteSink& m_sink;
    bool m_windowsCompiler;
    // Taken from the build once, in the constructor. writeProjectFile sets noOem before it comes
    // here; a change made later would not reach this writer.
    bool m_oem;
};

} // namespace

bool writeProjectSections(HelpBuild& build, ByteSink& sink, bool windowsCompiler) {
    return SectionWriter(build, sink, windowsCompiler).run();
}

} // namespace topicraft::helpgen
