#pragma once
// Turns the lines of a ~CNTFileContents topic into contents-file lines: the
// author's text as it stands, with the in-text statements that make sense
// in a contents file (conditionals, jumps, context jumps, macros, the help
// file's name) expanded into the contents-file syntax.

#include <cstdint>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class HelpBuild;

class ContentsConverter {
public:
    ContentsConverter(HelpBuild& build, std::string_view topicName);

    // One line without its line end, which starts at `lineOffset` in the
    // topic; the result, with a CR LF line end when the line had one and
    // wants it, goes to `out`. False after the message; where the fault lies
    // at a statement the topic is opened there.
    bool convertLine(std::string_view line, std::uint32_t lineOffset, bool lineEnd,
                     std::string& out);

private:
    struct Statement {
        std::string_view keyword; // as written
        std::string text;         // escapes resolved, trailing blanks dropped
        std::uint32_t offset;     // of the opening bracket, in the topic
    };
    bool expand(const Statement& s, std::string& out);
    bool conditional(const Statement& s, bool& handled);
    bool jump(const Statement& s, std::string& out);
    bool contextJump(const Statement& s, std::string& out);
    bool helpMacro(const Statement& s, std::string& out);
    bool parseInText(const Statement& s);
    // The target topic's context string, after the checks every jump makes.
    bool target(const Statement& s, std::string_view topic, std::string& context,
                std::string& jumpWin);
    bool checkWindow(const Statement& s, std::string_view window, int message);
    bool splitPrefix(const Statement& s, std::string_view& before, std::string_view& after);
    bool fail(const Statement& s);
    bool fail(std::uint32_t offset);
    std::string topic() const;

    HelpBuild& m_build;
    std::string m_topicName;
    std::string m_currentTag; // empty when no conditional is open
    bool m_skipping = false;
};

} // namespace topicraft::helpgen
