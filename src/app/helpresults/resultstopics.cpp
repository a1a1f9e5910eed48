#include "app/helpresults/resultstopics.h"

#include "core/base/ansi.h"
#include "core/helpgen/analysis/helpbuild.h"

#include <cctype>
#include <charconv>

namespace topicraft::app {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text after the "Error"/"Warning" word and its colon, if the line is a
// finding at all.
std::optional<std::string_view> findingPlace(std::string_view line) {
    for (std::string_view kind : {std::string_view("Error"), std::string_view("Warning")}) {
        if (ansi::startsWithNoCase(line, kind))
            return line.substr(kind.size());
    }
    return std::nullopt;
}

} // namespace

std::string ResultsTopics::unescaped(std::string_view rtf) {
    std::string out;
    out.reserve(rtf.size());
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c != '\\' || i + 1 >= rtf.size()) {
            out += c;
            continue;
        }
        const char next = rtf[i + 1];
        if (next == '\'' && i + 3 < rtf.size()) {
            const int hi = hexDigit(rtf[i + 2]);
            const int lo = hexDigit(rtf[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        if (next == '\\' || next == '{' || next == '}') {
            out += next;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

ResultsTopics ResultsTopics::of(const helpgen::HelpBuild& build) {
    std::vector<Topic> topics;
    topics.reserve(build.topics.size());
    for (const helpgen::HelpTopicTable::Entry& e : build.topics.entries()) {
        // The generated contents topic is no topic the author could open.
        if (!e.folderTopic)
            continue;
        // A topic its tags leave out is not in the RTF file (unless it is
        // only hidden): the compiler's numbers count without it.
        const helpgen::THelpDef& d = e.def;
        const bool leftOut =
            (!d.rare().skipIfTag.empty() && build.tagInUse(d.rare().skipIfTag)) ||
            (!d.rare().skipIfNotTag.empty() && !build.tagInUse(d.rare().skipIfNotTag));
        if (leftOut && !d.skipMeansHide)
            continue;
        topics.push_back(
            {std::string(e.name), unescaped(d.jumpText()), std::string(d.contextString)});
    }
    return ResultsTopics(std::move(topics));
}

ResultsTopics::Mark ResultsTopics::markOf(std::string_view line) {
    if (ansi::startsWithNoCase(line, "Error"))
        return Mark::Error;
    if (ansi::startsWithNoCase(line, "Warning"))
        return Mark::Warning;
    return Mark::None;
}

const ResultsTopics::Topic* ResultsTopics::byTitle(std::string_view title, bool cut,
                                                   std::size_t number) const {
    auto matches = [&](const Topic& t) {
        return cut ? std::string_view(t.title).starts_with(title) : t.title == title;
    };
    // The topic the number names, when its title agrees: titles need not
    // be unique, the number tells two alike apart.
    if (number >= 1 && number <= m_topics.size() && matches(m_topics[number - 1]))
        return &m_topics[number - 1];
    const Topic* found = nullptr;
    for (const Topic& t : m_topics) {
        if (!matches(t))
            continue;
        if (found)
            return nullptr; // more than one could be meant: none is opened
        found = &t;
    }
    return found;
}

const ResultsTopics::Topic* ResultsTopics::byContext(std::string_view line) const {
    constexpr std::string_view kContext = "context string '";
    const std::size_t at = line.find(kContext);
    if (at == std::string_view::npos)
        return nullptr;
    const std::size_t start = at + kContext.size();
    const std::size_t end = line.find('\'', start);
    if (end == std::string_view::npos)
        return nullptr;
    const std::string context = ansi::upper(line.substr(start, end - start));
    for (const Topic& t : m_topics)
        if (!t.context.empty() && t.context == context)
            return &t;
    return nullptr;
}

std::optional<std::string> ResultsTopics::topicOf(std::string_view line) const {
    const std::optional<std::string_view> place = findingPlace(line);
    if (!place)
        return std::nullopt;
    constexpr std::string_view kTopic = ", topic ";
    const std::size_t at = place->find(kTopic);
    if (at != std::string_view::npos) {
        std::string_view rest = place->substr(at + kTopic.size());
        std::size_t number = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (ec == std::errc() && end != rest.data()) {
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
            const Topic* topic = nullptr;
            if (rest.starts_with(" '")) {
                rest.remove_prefix(2);
                // The title ends at a "': " (or "...': " where it was cut);
                // titles and reasons may hold that too, so each is tried.
                for (std::size_t close = rest.find("': ");
                     !topic && close != std::string_view::npos;
                     close = rest.find("': ", close + 1)) {
                    const std::string_view title = rest.substr(0, close);
                    topic = title.ends_with("...")
                                ? byTitle(title.substr(0, title.size() - 3), true, number)
                                : nullptr;
                    if (!topic)
                        topic = byTitle(title, false, number);
                }
            } else if (number >= 1 && number <= m_topics.size()) {
                // A topic without a title: only its number tells which.
                topic = &m_topics[number - 1];
            }
            if (topic)
                return topic->name;
        }
    }
    if (const Topic* topic = byContext(*place))
        return topic->name;
    return std::nullopt;
}

} // namespace topicraft::app
