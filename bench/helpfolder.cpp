/*
 * Builds help topics purely from a topic number, the topic count and a size, so the same arguments
 * give the same text again. One pass writes the folder, Markdown and halibut forms side by side,
 * and both writers below take their text from it. In Markdown and halibut, the digits after "Topic
 * " tie a jump to its heading or chapter.
 */
#include "helpfolder.h"

#include "core/folder/folder.h"
#include "core/folder/topicoperations.h"

#include <cstdio>

namespace topicraft::bench {

namespace {

// A topic's text holds at most 40,767 bytes; the statements are spread over
// as many attribute topics as they need.
constexpr std::size_t kAttributeTopicSize = 38'000;

} // namespace

std::string helpTopicName(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Topic %06d", i);
    return buf;
}

HelpTopicText helpTopicText(int i, int topics, std::size_t size) {
    static const char* const kWords[] = {"help",  "topic", "window", "jump",   "file",
                                         "index", "text",  "author", "folder", "build"};
    HelpTopicText t;
    unsigned seed = static_cast<unsigned>(i) * 2654435761u + 1;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Yields 0 to 32767, so no jump leads to a topic numbered above that.
        return (seed >> 16) & 0x7fff;
    };
    int line = 0;
    // Only the folder form is measured. With size 2000 the loop ends between 1920 and 2008 bytes,
    // as a line takes at most 89: 63 of words, 24 of jump, 2 of line end.
    while (t.folder.size() < size - 80) {
        std::string f, m, h;
        for (int w = 0; w < 9; ++w) {
            const char* word = kWords[next() % 10];
            f += word;
            m += word;
            f += ' ';
            m += ' ';
        }
        // Copied before any markup is appended, so halibut shares the words but not Markdown's
        // link or bold.
        h = m;
        if (line % 3 == 0) {
            const std::string target = helpTopicName(static_cast<int>(next() % topics));
            f += "see [~JUMP " + target + "]";
            m += "see [" + target + "](#" + target.substr(6) + ")";
            h += "see \\k{T" + target.substr(6) + "}";
        } else {
            f += "[~Bold note]";
            m += "**note**";
            h += "\\e{note}";
        }
        t.folder += f + "\r\n";
        t.markdown += m + "\n\n";
        t.halibut += h + "\n\n";
        ++line;
    }
    return t;
}

bool writeHalibutTopics(std::ostream& out, int topics, std::size_t size) {
    out << "\\title Build Bench\n\n";
    for (int i = 0; i < topics; ++i) {
        const std::string name = helpTopicName(i);
        out << "\\C{T" << name.substr(6) << "} " << name << "\n\n\\I{topic " << name.substr(6)
            << "}\\I{bench}" << helpTopicText(i, topics, size).halibut;
    }
    return out.good();
}

std::size_t addHelpFolderTopics(folder::Folder& folder, int topics, std::size_t size,
                                std::ostream* markdown) {
    std::string attributes =
        "GlobalHelpOptions { ContentsTopicName = \"" + helpTopicName(0) + "\" }\r\n";
    int attributeTopics = 0;
    auto flush = [&] {
        const std::string name = "~HelpAttributes " + std::to_string(attributeTopics++);
        const bool ok = folder::addTopicWithText(folder, name, attributes) != nullptr;
        attributes.clear();
        return ok;
    };
    for (int i = 0; i < topics; ++i) {
        const std::string name = helpTopicName(i);
        attributes +=
            "HelpTopic \"" + name + "\" { Keywords = \"topic " + name.substr(6) + ";bench\" }\r\n";
        // Checked after appending, so a topic can pass 38,000 by one statement of 62 bytes, still
        // below the 40,767 limit.
        if (attributes.size() > kAttributeTopicSize && !flush())
            return 0;
    }
    if (!attributes.empty() && !flush())
        return 0;

    std::size_t bytes = 0;
    for (int i = 0; i < topics; ++i) {
        const std::string name = helpTopicName(i);
        const HelpTopicText text = helpTopicText(i, topics, size);
        if (!folder::addTopicWithText(folder, name, text.folder))
            return 0;
        bytes += text.folder.size();
        if (markdown)
            *markdown << "# " << name << " {#" << name.substr(6) << "}\n\n" << text.markdown;
    }
    // Stream errors persist, so one check here covers all the Markdown writes.
    return markdown && !markdown->good() ? 0 : bytes;
}

} // namespace topicraft::bench
