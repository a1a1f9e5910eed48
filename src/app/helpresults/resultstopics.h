#pragma once
// Which folder topic a line of the compiler's results speaks of. Our
// compiler names a topic as "FILE.RTF, topic N 'TITLE'" (N counting the RTF
// file's topics from 1, the title cut with "..." where the line would be too
// long); other compilers' lines that name a context string are matched by
// it. The build's topic table gives titles and context strings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::helpgen {
class HelpBuild;
}

namespace topicraft::app {

class ResultsTopics {
public:
    struct Topic {
        std::string name;    // the folder's (ANSI)
        std::string title;   // as the RTF file's title footnote gives it, unescaped
        std::string context; // upper case
    };

    ResultsTopics() = default;
    // The build's topics in the order its RTF file holds them.
    explicit ResultsTopics(std::vector<Topic> topics) : m_topics(std::move(topics)) {}
    static ResultsTopics of(const helpgen::HelpBuild& build);

    // A line is marked when it begins with "Error" or "Warning" (any case).
    enum class Mark { None, Error, Warning };
    static Mark markOf(std::string_view line);

    // The folder topic `line` (ANSI, as the results file holds it) names;
    // nothing for a line that is no finding or names no known topic.
    std::optional<std::string> topicOf(std::string_view line) const;

    // RTF escapes (\'hh, \\, \{, \}) as the characters they stand for.
    static std::string unescaped(std::string_view rtf);

private:
    const Topic* byTitle(std::string_view title, bool cut, std::size_t number) const;
    const Topic* byContext(std::string_view line) const;

    std::vector<Topic> m_topics;
};

} // namespace topicraft::app
