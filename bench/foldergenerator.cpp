/*
 * Builds reproducible help folders from a seeded random generator: a shuffled list of topic
 * numbers and a pool of text lines, from which a topic's text is cut. The constructor prepares
 * both, after which topic() derives name and text from the position alone, so topics can be made
 * one at a time and in any order. write() streams them to disk record by record.
 * streamMatchesFolderBytes() compares that stream with the same folder built in one piece and with
 * the size computed by fileSize().
 */
#include "foldergenerator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <unistd.h>

namespace topicraft::bench {

namespace {

constexpr std::size_t kPoolSize = 256 * 1024;

const char* const kWords[] = {"topic",   "help",   "window", "select",  "the",    "menu", "file",
                              "press",   "button", "to",     "open",    "folder", "and",  "text",
                              "compile", "jump",   "click",  "list",    "a",      "of",   "dialog",
                              "options", "print",  "search", "index",   "format", "font", "page",
                              "is",      "you",    "macro",  "context", "build",  "run",  "project",
                              "browse",  "title",  "keyword"};

// Text lines of 8 to 78 characters, each ending in CR LF.
std::string makePool(std::mt19937& rng) {
    std::string pool;
    // The last line can pass the limit by at most 80 bytes, so the extra 128 avoid a reallocation.
    pool.reserve(kPoolSize + 128);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<std::size_t> width(8, 78);
    while (pool.size() < kPoolSize) {
        std::size_t target = width(rng);
        std::string line;
        // Whole words are added until the target is reached, which may overshoot: 77 characters
        // plus " project" make 85, cut back to 78 below.
        while (line.size() < target) {
            if (!line.empty())
                line += ' ';
            line += kWords[word(rng)];
        }
        line.resize(std::min<std::size_t>(line.size(), 78));
        pool += line;
        pool += "\r\n";
    }
    return pool;
}

} // namespace

std::string FolderShape::label() const {
    // Shortens exact thousands only: 10,000 becomes "10k", 1,500 stays "1500".
    std::string count = topics >= 1000 && topics % 1000 == 0 ? std::to_string(topics / 1000) + "k"
                                                             : std::to_string(topics);
    std::string size = textSize % 1000 == 0 ? std::to_string(textSize / 1000) + "KB"
                                            : std::to_string(textSize) + "B";
    return count + " x " + size;
}

std::string FolderShape::key() const {
    std::string s = label();
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

FolderGenerator::FolderGenerator(FolderShape shape, std::uint32_t seed) : m_shape(shape) {
    // The shuffle and the pool draw from one generator in turn, so swapping them would change the
    // folder a seed gives.
    std::mt19937 rng(seed);
    m_numbers.resize(static_cast<std::size_t>(shape.topics));
    for (int i = 0; i < shape.topics; ++i)
        m_numbers[static_cast<std::size_t>(i)] = i;
    std::shuffle(m_numbers.begin(), m_numbers.end(), rng);
    m_pool = makePool(rng);
    // Keeps the line starts with a full text's length behind them. The text must not be longer
    // than the pool: topic() takes a remainder by the number of starts, which must not be 0.
    for (std::size_t p = 0; p + shape.textSize <= m_pool.size();) {
        m_starts.push_back(p);
        std::size_t lineEnd = m_pool.find('\n', p);
        if (lineEnd == std::string::npos)
            break;
        p = lineEnd + 1;
    }
}

testing::TopicBytes FolderGenerator::topic(int i) const {
    char name[32];
    // Six digits make the name 12 bytes long up to number 999,999; fileSize() counts on that.
    std::snprintf(name, sizeof name, "Topic %06d", m_numbers[static_cast<std::size_t>(i)]);
    // Knuth's multiplicative hash spreads neighbouring topics over the pool.
    std::size_t start = m_starts[(static_cast<std::size_t>(i) * 2654435761u) % m_starts.size()];
    std::string text = m_pool.substr(start, m_shape.textSize);
    const std::size_t n = text.size();
    // The cut can fall inside a line, so the last two bytes are overwritten with the line end and
    // the size stays as asked.
    if (n >= 2) {
        text[n - 2] = '\r';
        text[n - 1] = '\n';
    }
    // If the cut came one byte after a line end, its CR is now followed by the new CR LF.
    if (n >= 3 && text[n - 3] == '\r')
        text[n - 3] = '.'; // no CR without its LF
    return {name, std::move(text), testing::newRecord36()};
}

std::uint64_t FolderGenerator::fileSize() const {
    std::uint64_t size = 4 + 834;
    // Name length, name, 2 bytes, the 36-byte record, 2 bytes, text length, text: 4,056 bytes for
    // a 4,000-byte text, so 100 topics give 406,438 in total.
    for (int i = 0; i < m_shape.topics; ++i)
        size += 2 + 12 + 2 + 36 + 2 + 2 + m_shape.textSize;
    return size;
}

bool FolderGenerator::write(const std::filesystem::path& path, std::string& error) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                        &std::fclose);
    if (!out) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(1 << 20);
    // Must come before the first write, and the buffer must live until the stream is closed.
    std::setvbuf(out.get(), buffer.data(), _IOFBF, buffer.size());
    // Each topic goes through the hand-built layout on its own: a one-topic
    // folder minus its version, counter and header is exactly one record.
    const std::string head = testing::folderBytes(9049, 0, {}, testing::newHeader834());
    bool ok = std::fwrite(head.data(), 1, head.size(), out.get()) == head.size();
    for (int i = 0; ok && i < m_shape.topics; ++i) {
        std::string record =
            testing::folderBytes(9049, 0, {topic(i)}, testing::newHeader834()).substr(head.size());
        ok = std::fwrite(record.data(), 1, record.size(), out.get()) == record.size();
    }
    // The order matters: fflush hands the buffered bytes to the kernel, and fdatasync then puts
    // them on disk.
    ok = ok && std::fflush(out.get()) == 0 && fdatasync(fileno(out.get())) == 0;
    if (!ok)
        error = path.string() + ": " + std::strerror(errno);
    // Taken out of the pointer so that the result of fclose can be checked; the close happens
    // after a failure too, but then the first error is kept.
    std::FILE* f = out.release();
    if (std::fclose(f) != 0 && ok) {
        error = path.string() + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;
}

bool streamMatchesFolderBytes(FolderShape shape, const std::filesystem::path& scratchFile,
                              std::string& error) {
    FolderGenerator gen(shape);
    std::vector<testing::TopicBytes> topics;
    for (int i = 0; i < shape.topics; ++i)
        topics.push_back(gen.topic(i));
    const std::string expected = testing::folderBytes(9049, 0, topics, testing::newHeader834());
    if (!gen.write(scratchFile, error))
        return false;
    std::ifstream in(scratchFile, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the comparison, so the file is gone whether it matches or not.
    std::filesystem::remove(scratchFile);
    if (written == expected && written.size() == gen.fileSize())
        return true;
    // Stops at the end of the shorter string, so a truncated stream is reported at its own length.
    auto diff = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    error = "streamed folder differs from folderBytes() at offset " +
            std::to_string(diff.first - written.begin()) + " (sizes " +
            std::to_string(written.size()) + " and " + std::to_string(expected.size()) +
            ", expected " + std::to_string(gen.fileSize()) + ")";
    return false;
}

} // namespace topicraft::bench
