/*
 * Turns the fenced topic blocks of Markdown pages into example folders that can be imported step
 * by step. read hands each page to parse, which first collects the blocks and then replays them in
 * order: mergeTopics adds each block to the running example of its name, and a copy goes into the
 * result. Steps therefore add up within one page only; the same name on two pages makes two
 * separate examples.
 */
#include "guideexamples.h"

#include "tempdir.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace topicraft::testing {

namespace {

struct Block {
    std::string name, where, tags, text;
    bool inc = false;
    int fails = 0;
    std::vector<std::string> files;
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::vector<std::string> splitSemicolons(const std::string& s) {
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, ';');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// "topics NAME key=value flag ..." after the fence; false for other blocks.
bool readInfo(const std::string& info, Block& b) {
    std::istringstream words(info);
    std::string word;
    // A block without a name counts as an ordinary block. Words are split at white space, so no
    // value can hold a space.
    if (!(words >> word) || word != "topics" || !(words >> b.name))
        return false;
    while (words >> word) {
        if (word == "inc")
            b.inc = true;
        else if (word.rfind("tags=", 0) == 0)
            b.tags = word.substr(5);
        else if (word.rfind("files=", 0) == 0)
            b.files = splitSemicolons(word.substr(6));
        else if (word.rfind("fails=", 0) == 0)
            b.fails = std::atoi(word.c_str() + 6);
    }
    return true;
}

// Lines before the first delimiter are notes for the reader, as the import
// skips them too.
void mergeTopics(const std::string& text,
                 std::vector<std::pair<std::string, std::string>>& topics) {
    std::istringstream in(text);
    std::string line;
    // Points into `topics`, where emplace_back may move the elements, so it is set anew right
    // after each one. It is null until the first delimiter.
    std::pair<std::string, std::string>* current = nullptr;
    while (std::getline(in, line)) {
        if (line == GuideExamples::kDelimiter) {
            std::string name;
            std::getline(in, name);
            auto same = std::find_if(topics.begin(), topics.end(),
                                     [&](const auto& t) { return lower(t.first) == lower(name); });
            if (same == topics.end()) {
                topics.emplace_back(name, "");
                current = &topics.back();
            } else {
                *same = {name, ""};
                // The topic keeps its place but takes the new spelling and loses its old text:
                // 'alpha' merged into Alpha, Beta gives alpha, Beta.
                current = &*same;
            }
        } else if (current) {
            current->second += line + "\n";
        }
    }
}

} // namespace

std::string GuideExample::importText() const {
    std::string out;
    for (const auto& [name, text] : topics)
        out += std::string(GuideExamples::kDelimiter) + "\n" + name + "\n" + text;
    return out;
}

std::vector<GuideExample> GuideExamples::parse(const std::string& markdown,
                                               const std::string& file) {
    std::vector<Block> blocks;
    std::istringstream in(markdown);
    std::string line;
    int number = 0;
    // Points into `blocks`, which grows only while this is null, so the pointer stays valid until
    // the closing fence.
    Block* open = nullptr;
    bool inOtherFence = false;
    while (std::getline(in, line)) {
        ++number;
        if (open) {
            if (line.rfind("```", 0) == 0) {
                open->where = file + ":" + std::to_string(number);
                open = nullptr;
            } else {
                open->text += line + "\n";
            }
        } else if (inOtherFence) {
            // Only a bare fence closes a block.
            if (line.rfind("```", 0) == 0 && line.find_first_not_of("` \t") == std::string::npos)
                inOtherFence = false;
        } else if (line.rfind("```", 0) == 0) {
            Block b;
            if (readInfo(line.substr(3), b)) {
                blocks.push_back(b);
                open = &blocks.back();
            } else {
                // Lines up to its end are skipped, so a topics fence shown inside another block
                // starts no example.
                inOtherFence = true;
            }
        }
    }

    // Counted beforehand because the first of several steps needs its number too: two blocks of X
    // become 'X step 1' and 'X step 2', a lone one stays 'X'.
    std::map<std::string, int> steps;
    for (const Block& b : blocks)
        ++steps[b.name];
    std::map<std::string, GuideExample> sofar;
    std::map<std::string, int> step;
    std::vector<GuideExample> examples;
    for (const Block& b : blocks) {
        GuideExample& e = sofar[b.name];
        mergeTopics(b.text, e.topics);
        e.name = b.name;
        if (steps[b.name] > 1)
            e.name += " step " + std::to_string(++step[b.name]);
        // Only the topics add up over the steps; these settings come from the current block alone.
        e.where = b.where;
        e.tags = b.tags;
        e.inc = b.inc;
        e.fails = b.fails;
        e.files = b.files;
        examples.push_back(e);
    }
    return examples;
}

std::vector<GuideExample> GuideExamples::read(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path());
    // A directory iterator has no fixed order; sorting makes the result the same on each run.
    std::sort(pages.begin(), pages.end());
    std::vector<GuideExample> all;
    for (const auto& page : pages) {
        std::vector<GuideExample> some = parse(readFileBytes(page), page.filename().string());
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

} // namespace topicraft::testing
