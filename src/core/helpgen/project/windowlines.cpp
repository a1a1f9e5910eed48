/*
 * Turns the build's DefineWin statements into the lines of the project file's WINDOWS section.
 * appendWindowLines selects that statement type in the macro table, and only then reads the count
 * and makes one WindowLine per index. Each WindowLine checks its parameters, builds its line apart
 * and adds it to the output when complete. The first bad statement ends the run after a message;
 * lines of earlier statements stay in the output, so the caller must not use it after a false.
 */
#include "core/helpgen/project/windowlines.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/base/textformat.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/project/projectvalues.h"

#include <charconv>

namespace topicraft::helpgen {

namespace {

constexpr std::uint16_t kMaximize = 0x0001;
constexpr std::uint16_t kMainWithButtons = 0x0004;
constexpr int kFactorUnits = 1024;

struct Button {
    std::string_view name;
    std::uint16_t bit;
};
constexpr Button kButtons[] = {
    {"OPTIONS", 0x0100}, {"BROWSE", 0x0200}, {"CONTENTS", 0x0400}, {"INDEX", 0x0800},
    {"HELP", 0x1000},    {"PRINT", 0x2000},  {"BACK", 0x4000},     {"FIND", 0x8000},
};

// Looks at the first two bytes only: "(192,192,192)" passes, "192,192,192" does not. Empty passes
// too and leaves the field blank in the line.
bool isRgb(std::string_view v) {
    return v.empty() || (v.size() >= 2 && v[0] == '(' && v[1] >= '0' && v[1] <= '9');
}

// One DefineWin statement being turned into its line.
class WindowLine {
public:
    WindowLine(HelpBuild& build, std::size_t index) : m_build(build), m_index(index) {
        m_name = build.rtfMacros.instanceName(index);
        m_isMain = ansi::equalNoCase(m_name, "main");
    }

    bool isMain() const { return m_isMain; }

    bool append(std::string& out) {
        // Each goes into the window's line as written; a line break would
        // start a line of its own.
        if (holdsControlCharacter(m_name)) {
            messages().error(msg::DefineWinControlChar, text(withControlsAs(m_name, '?')), "name");
            return false;
        }
        for (const char* written : {"title", "clientRGB", "nonScrollRGB", "directSizeVals"}) {
            if (holdsControlCharacter(value(written))) {
                messages().error(msg::DefineWinControlChar, text(m_name), written);
                showStatement();
                return false;
            }
        }
        for (const char* rgb : {"clientRGB", "nonScrollRGB"}) {
            const std::string v = value(rgb);
            if (!isRgb(v)) {
                messages().error(msg::DefineWinInvalidRgb, text(m_name), rgb, text(v));
                return false;
            }
        }
        const bool maximize = ansi::isYes(value("maximize"));
        const std::uint16_t sizing = windowSizingWord(m_isMain, maximize, value("buttons"));
        const bool autoSize = ansi::isYes(value("autoSize"));
        if (autoSize && m_isMain) {
            messages().error(msg::DefineWinNotMain, text(m_name), "autoSize");
            return false;
        }
        if (autoSize && maximize) {
            messages().error(msg::DefineWinExclusive, text(m_name), "autoSize", "maximize");
            return false;
        }

        // The main window gets an empty title field, since its title is not taken from the
        // statement; others carry theirs in quotes, as in Notes="My notes", followed by the
        // remaining fields.
        std::string line = m_isMain ? m_name + "=," : m_name + "=\"" + value("title") + "\",";
        if (!appendPosition(line))
            return false;
        // A main window with default size and nothing else set comes out as "main=,,0,,", the same
        // line the section writer puts in when no statement defines main.
        line += formatText("%u,%s,%s", static_cast<unsigned>(sizing), value("clientRGB"),
                           value("nonScrollRGB"));
        // Two flags in one number: 1 for alwaysOnTop, 2 for autoSize. Neither adds nothing,
        // alwaysOnTop alone adds ",1", autoSize alone ",f2" and both ",f3".
        const unsigned n = (ansi::isYes(value("alwaysOnTop")) ? 1u : 0u) + (autoSize ? 2u : 0u);
        if (n == 1)
            line += ",1";
        else if (n > 1)
            line += formatText(",f%u", n);
        line += "\r\n";
        out += line;
        return true;
    }

private:
    std::string value(std::string_view parameter) const {
        return m_build.rtfMacros.valueAt(m_index, parameter);
    }
    static std::string text(std::string_view ansiText) { return ansi::toUtf8(ansiText); }

    // Three sources in order of precedence: the default size, the values given directly, the four
    // factors. Each way ends with a comma, so the fields behind it keep their places.
    bool appendPosition(std::string& line) {
        if (ansi::isYes(value("defaultSize"))) {
            line += ",";
            return true;
        }
        // posXFactor alone decides between the two forms. Once it is given, an empty one among the
        // other three counts as 0: 0.5 by itself yields (512,0,0,0).
        if (value("posXFactor").empty()) {
            line += value("directSizeVals") + ",";
            return true;
        }
        int units[4];
        const char* factors[] = {"posXFactor", "posYFactor", "widthFactor", "heightFactor"};
        for (int i = 0; i < 4; ++i) {
            const std::string v = value(factors[i]);
            const std::optional<int> u = windowFactor(v);
            if (!u) {
                messages().error(msg::DefineWinInvalidFactor, text(m_name), factors[i], text(v));
                showStatement();
                return false;
            }
            units[i] = *u;
        }
        line += formatText("(%d,%d,%d,%d),", units[0], units[1], units[2], units[3]);
        return true;
    }

    void showStatement() const {
        const auto origin = m_build.rtfMacros.instanceOrigin(m_index);
        if (origin && origin->context != tcml::StatementParser::kInternalContext)
            m_build.openTopicAt(origin->context, origin->offset);
    }

    HelpBuild& m_build;
    std::size_t m_index;
    std::string m_name;
    bool m_isMain = false;
};

} // namespace

// Scales a fraction from 0 to 1 into whole units from 0 to 1023, cutting off the rest: 0.5 gives
// 512 and 0.3333 gives 341. Blank text gives 0; no value means the text was not such a number.
std::optional<int> windowFactor(std::string_view text) {
    text = ansi::trimBlanks(text);
    if (text.empty())
        return 0;
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    // The end test refuses trailing text such as "0.5x". The range is written as a negated
    // "inside" test so that NaN, which from_chars can read, fails as well.
    if (ec != std::errc() || end != text.data() + text.size() || !(x >= 0.0 && x <= 1.0))
        return std::nullopt;
    const int units = static_cast<int>(x * kFactorUnits);
    // 1.0 would give 1024, one past the top of the range, and is brought down to 1023.
    return units == kFactorUnits ? kFactorUnits - 1 : units;
}

std::uint16_t windowSizingWord(bool isMain, bool maximize, std::string_view buttons) {
    std::uint16_t word = maximize ? kMaximize : 0;
    const std::string upper = ansi::upper(buttons);
    bool anyButton = false;
    for (const Button& b : kButtons) {
        // A plain search for the word in the upper-cased text, so order, separators and case do
        // not matter. "browse, print" gives 0x0200 and 0x2000, together 0x2200; for the main
        // window the bit below makes it 0x2204.
        if (upper.find(b.name) != std::string::npos) {
            word |= b.bit;
            anyButton = true;
        }
    }
    if (isMain && anyButton)
        word |= kMainWithButtons;
    return word;
}

bool appendWindowLines(HelpBuild& build, std::string& out, bool& mainDefined) {
    mainDefined = false;
    build.rtfMacros.selectType("DefineWin");
    const std::size_t count = build.rtfMacros.instanceCount();
    for (std::size_t i = 0; i < count; ++i) {
        WindowLine line(build, i);
        if (!line.append(out))
            return false;
        mainDefined = mainDefined || line.isMain();
    }
    return true;
}

} // namespace topicraft::helpgen
