#pragma once
// The example folders of the author's guide (docs/guide/*.md). An example is
// written in fenced blocks whose info string is
//     topics NAME [tags=T;U] [inc] [files=a.bmp;b.bmp] [fails=ID]
// holding topics in the delimited import format ("#!TOPIC", the name, the
// text). The blocks of one NAME are the steps of one folder: each step adds
// its topics to those of the steps before it, and a topic of a name met
// before takes that topic's place, as an author edits one text file. An
// example marked fails=ID shows a mistake: its build ends in message ID.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace topicraft::testing {

struct GuideExample {
    std::string name;               // NAME, with " step N" when the example has several steps
    std::string where;              // file:line of the block that ends this step
    std::string tags;               // for `build --tags`
    bool inc = false;               // build with --inc
    int fails = 0;                  // the message the build ends in; 0 for a clean build
    std::vector<std::string> files; // files beside the Markdown to copy into the folder's directory
    std::vector<std::pair<std::string, std::string>> topics; // name, text (LF line ends)

    // The topics in the import format, delimited by kDelimiter.
    std::string importText() const;
};

class GuideExamples {
public:
    static constexpr const char* kDelimiter = "#!TOPIC";

    // Every step of every example in the Markdown files of `directory`, in
    // file-name order, then in the order the steps are written.
    static std::vector<GuideExample> read(const std::filesystem::path& directory);

    // The examples of one Markdown text; `file` names it in `where`.
    static std::vector<GuideExample> parse(const std::string& markdown, const std::string& file);
};

} // namespace topicraft::testing
