// Builds the default ZestMenu from its text at build time, in the folder
// format laid out byte by byte (the construction the tests build folders
// with). A menu follows its folder's stored order, so the folder is in user
// order with the topics numbered in the order of the text; a topic's text
// is its lines joined by CR LF with no line end after the last, so that a
// snippet meant for the middle of a line pastes without a line break.
//
// Text: lines before the first "#!TOPIC" are comments; each "#!TOPIC" line
// starts a topic, the next line is its name, the lines up to the next
// "#!TOPIC" its text (ANSI).
#include "core/base/fileio.h"
#include "folderbytes.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Topic {
    std::string name;
    std::vector<std::string> lines;
};

std::vector<Topic> readTopics(std::istream& in) {
    std::vector<Topic> topics;
    std::string line;
    bool wantName = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "#!TOPIC") {
            topics.emplace_back();
            wantName = true;
        } else if (wantName) {
            topics.back().name = line;
            wantName = false;
        } else if (!topics.empty()) {
            topics.back().lines.push_back(line);
        }
    }
    return topics;
}

std::string textOf(const Topic& topic) {
    std::string text;
    for (std::size_t i = 0; i < topic.lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += topic.lines[i];
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: topicraft-makezestmenu TEXTFILE FOLDER\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    const std::vector<Topic> topics = readTopics(in);
    // A new folder's header in user order, each topic numbered by its place.
    std::string header = topicraft::testing::newHeader834();
    constexpr std::size_t kUserOrder = 60;
    header[kUserOrder] = 1;
    std::vector<topicraft::testing::TopicBytes> records;
    for (std::size_t i = 0; i < topics.size(); ++i)
        records.push_back(
            {topics[i].name, textOf(topics[i]),
             topicraft::testing::newRecord36(false, false, static_cast<std::uint16_t>(i))});
    const std::string bytes = topicraft::testing::folderBytes(9049, 1, records, header);
    // A complete new file renamed into place, replacing a link rather than
    // writing through it.
    if (!topicraft::fileio::replaceGeneratedFile(argv[2], bytes)) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
