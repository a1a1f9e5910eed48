/*
 * Turns the INI switches and the project path into a compiler call, in two forms: one line of text
 * to show, and a program with separate arguments to start. With wine present, wine becomes the
 * program, the compiler its first argument, and the project path takes its Windows form.
 */
#include "core/helpgen/compiler/compilercommand.h"

#include "core/base/ansi.h"
#include "core/base/filenames.h"
#include "core/settings/settingscatalogue.h"

namespace topicraft::helpgen {

namespace {

constexpr std::string_view kDefaultSwitches = "/C /R";
constexpr std::string_view kCompileSwitch = "/C";
// What is left of a value once " /C" has been added fits the INI buffer.
constexpr std::size_t kSwitchesBeforeC = 47;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(ansi::toUpper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

std::string CompilerCommand::switches(std::string_view iniValue) {
    // Upper case first, so that a lower-case switch is found too: "/r" becomes "/R /C", while "/c
    // /r" gains nothing.
    std::string value = upper(iniValue);
    if (trimmed(value).empty() || trimmed(value) == settings::kNone)
        return std::string(kDefaultSwitches);
    if (value.find(kCompileSwitch) == std::string::npos) {
        // A 60-character value is cut to 47, and the blank and switch added below bring it to 50.
        if (value.size() > kSwitchesBeforeC)
            value.resize(kSwitchesBeforeC);
        value += " ";
        value += kCompileSwitch;
    }
    return value;
}

// Wine by default maps drive Z: to the root directory, so /tmp/a.hpj becomes Z:\tmp\a.hpj.
std::string CompilerCommand::windowsPath(const std::filesystem::path& path) {
    std::string p = fullName(path);
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return "Z:" + p;
}

CompilerCommand
CompilerCommand::forWindowsCompiler(std::string_view compiler, std::string_view switches,
                                    const std::filesystem::path& projectFile,
                                    const std::optional<std::filesystem::path>& wine) {
    CompilerCommand c;
    const std::string project = wine ? windowsPath(projectFile) : fullName(projectFile);
    c.shown = std::string(compiler) + " " + std::string(switches) + " " + project;

    if (wine) {
        c.request.program = wine->string();
        c.request.arguments.emplace_back(compiler);
    } else {
        c.request.program = std::string(compiler);
    }
    // Switches are words of their own; the project path stays one argument
    // whatever blanks it holds.
    std::size_t i = 0;
    // For "/C /R" the first pass takes positions 0 to 2, the second starts at 3, finds no blank
    // after it and takes the rest; trailing blanks add no empty argument.
    while (i < switches.size()) {
        const std::size_t b = switches.find_first_not_of(" \t", i);
        if (b == std::string_view::npos)
            break;
        const std::size_t e = switches.find_first_of(" \t", b);
        c.request.arguments.emplace_back(
            switches.substr(b, e == std::string_view::npos ? e : e - b));
        i = e == std::string_view::npos ? switches.size() : e;
    }
    c.request.arguments.push_back(project);
    return c;
}

} // namespace topicraft::helpgen
