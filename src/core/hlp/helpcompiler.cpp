/*
 * Turns the topics of a help project into the pieces of a .HLP file. begin(), add() for each topic
 * and finish() run in that order, and compile() wraps them. add() encodes paragraphs at once, with
 * the encoder calling back for window and picture numbers, while the footnote values wait in
 * m_topics. finish() then resolves what needs the whole set of topics through m_contexts, turns
 * topic numbers into offsets once the topic writer is done, and fills m_hlp. Problems go to
 * m_diag, and an error counted since begin() means that no file is returned.
 */
#include "core/hlp/helpcompiler.h"

#include "core/base/ansi.h"
#include "core/hlp/bitmapfile.h"
#include "core/hlp/contexthash.h"
#include "core/hlp/fonttable.h"
#include "core/hlp/hlpcontainer.h"
#include "core/hlp/indexfiles.h"
#include "core/hlp/recordencoder.h"
#include "core/hlp/systemfile.h"
#include "core/hlp/topicfilewriter.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace topicraft::hlp {

namespace {

std::string topicName(const HelpTopic& t) {
    return t.source;
}

// Order strings compare with their numbers as numbers, so "2" < "10".
bool orderLess(const std::string& a, const std::string& b) {
    // i and j move separately, because a run of digits may differ in length between the strings.
    // For "a2" and "a10" the letters match, then the runs have lengths 1 and 2, so "a2" comes
    // first.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            // Leading zeros are skipped so that the length of a run can stand for its size; "007"
            // and "7" compare equal. A run of zeros alone becomes empty and sorts before any other
            // number.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            std::size_t ni = i, nj = j;
            while (ni < a.size() && std::isdigit(static_cast<unsigned char>(a[ni])))
                ++ni;
            while (nj < b.size() && std::isdigit(static_cast<unsigned char>(b[nj])))
                ++nj;
            // The longer run is the larger number, and runs of equal length compare as text.
            // Nothing is converted to an integer, so a long run of digits cannot overflow.
            if (ni - i != nj - j)
                return ni - i < nj - j;
            int c = a.compare(i, ni - i, b, j, nj - j);
            if (c != 0)
                return c < 0;
            i = ni;
            j = nj;
            continue;
        }
        unsigned char la = ansi::toLower(ca), lb = ansi::toLower(cb);
        if (la != lb)
            return la < lb;
        ++i;
        ++j;
    }
    // At least one string is used up here, so the one with text left sorts later: "1" before "1a".
    return a.size() - i < b.size() - j;
}

} // namespace

// Copies just the "+" values and hands them to the overload below, which finish() calls directly
// with the values kept in m_topics.
std::vector<std::pair<int, int>> HelpCompiler::browseLinks(const std::vector<HelpTopic>& topics) {
    std::vector<std::string> browse;
    browse.reserve(topics.size());
    for (const HelpTopic& t : topics)
        browse.push_back(t.browse);
    return browseLinks(browse);
}

// Returns a (previous, next) pair for each topic, at the topic's own index. For "a:2", "a:10",
// "a:1" the sequence "a" sorts to topics 2, 0, 1, which gives topic 0 the pair (2, 1), topic 1 (0,
// -1) and topic 2 (-1, 0).
std::vector<std::pair<int, int>> HelpCompiler::browseLinks(const std::vector<std::string>& browse) {
    std::vector<std::pair<int, int>> links(browse.size(), {-1, -1});
    // Sequence name (lower case) -> (order, topic) in source order.
    std::map<std::string, std::vector<std::pair<std::string, int>>> sequences;
    for (std::size_t t = 0; t < browse.size(); ++t) {
        const std::string& b = browse[t];
        // An empty value joins no sequence and keeps (-1, -1).
        if (b.empty())
            continue;
        // The first colon splits. A value without one is all order, and such topics share the
        // sequence with the empty name.
        std::size_t colon = b.find(':');
        std::string name = colon == std::string::npos ? std::string() : b.substr(0, colon);
        std::string order = colon == std::string::npos ? b : b.substr(colon + 1);
        order = std::string(ansi::trimBlanks(order));
        // "auto" (or no order) keeps the source order: the topic's number
        // stands in as its order.
        if (order.empty() || ansi::equalNoCase(order, "auto"))
            order = std::to_string(t);
        // The name is trimmed and lower-cased, so "Intro:1" and "intro :2" fall into one sequence.
        sequences[ansi::lower(ansi::trimBlanks(name))].push_back({order, static_cast<int>(t)});
    }
    for (auto& [name, members] : sequences) {
        // Members were added in source order, and the stable sort keeps that order where two
        // compare equal, such as "1" and "01".
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return orderLess(a.first, b.first); });
        // The first member keeps -1 before it and the last keeps -1 after it, so a sequence of one
        // has no links.
        for (std::size_t k = 0; k < members.size(); ++k) {
            auto t = static_cast<std::size_t>(members[k].second);
            if (k > 0)
                links[t].first = members[k - 1].second;
            if (k + 1 < members.size())
                links[t].second = members[k + 1].second;
        }
    }
    return links;
}

// Fills m_contexts from the topics in source order, with the hash as the key. addAliases(),
// checkHotspots() and finish() look strings up there, so this has to run before them. Strings that
// come from an anchor are also put in m_anchored.
void HelpCompiler::collectContexts() {
    m_contexts.clear();
    m_anchored.clear();
    for (std::size_t t = 0; t < m_topics.size(); ++t) {
        const std::string source(m_topics.source(t));
        auto define = [&](const std::string& c, bool anchor) {
            if (!isValidContextString(c)) {
                m_diag.error(source, "context string '" + c +
                                         "' must be 1 to 255 letters, digits, '.' or '_'");
                return;
            }
            std::int32_t h = contextHash(c);
            // emplace leaves an existing entry alone, so the first definition wins and `it` leads
            // to it for the message.
            auto [it, fresh] = m_contexts.emplace(h, std::make_pair(static_cast<int>(t), c));
            if (fresh) {
                if (anchor)
                    m_anchored.emplace(h, c);
                return;
            }
            const std::string first(m_topics.source(static_cast<std::size_t>(it->second.first)));
            // A context entry in the help file is a hash and an offset without the spelling, so
            // two strings with one hash cannot be told apart there. The spelling kept here decides
            // whether the message speaks of a repeat or of a collision.
            if (ansi::equalNoCase(it->second.second, c))
                m_diag.error(source, "context string '" + c + "' is already defined in " + first);
            else
                m_diag.error(source, "context string '" + c + "' has the same hash as '" +
                                         it->second.second + "' in " + first);
        };
        // The topic's own context strings come before its anchors.
        m_topics.forEach(t, [&](TopicNotes::Field f, std::string_view text) {
            if (f == TopicNotes::Field::Context || f == TopicNotes::Field::Anchor)
                define(std::string(text), f == TopicNotes::Field::Anchor);
        });
    }
}

// A program opens help by number, and the viewer takes the first entry of a
// number or a context string it finds: later ones would be dead weight at
// best, and a number that leads to two topics opens one of them unseen.
std::vector<const MapLine*> HelpCompiler::keptMapLines(const Project& project) {
    // The pointers lead into project.map, so the result is good only while that vector stays as it
    // is.
    std::vector<const MapLine*> kept;
    // Both maps hold kept lines and nothing else, so a line left out does not block later ones.
    // After 10 for "A", a line with 20 for "A" is dropped, yet 20 is still free for "B".
    std::map<std::int32_t, const MapLine*> byNumber;
    std::map<std::string, const MapLine*> byContext; // upper case
    for (const MapLine& m : project.map) {
        const std::string key = ansi::upper(m.context);
        const auto number = byNumber.find(m.id);
        const auto context = byContext.find(key);
        // Both look-ups must give the same kept line. If the number belongs to one line and the
        // context string to another, the warning about the context string is the one given.
        if (number != byNumber.end() && context != byContext.end() &&
            number->second == context->second)
            continue; // the same line again
        if (context != byContext.end()) {
            m_diag.warning(m.where, "context string '" + m.context + "' is mapped to " +
                                        std::to_string(context->second->id) + " already; number " +
                                        std::to_string(m.id) + " left out");
        } else if (number != byNumber.end()) {
            m_diag.warning(m.where, "context number " + std::to_string(m.id) + " of '" + m.context +
                                        "' is already given to '" + number->second->context +
                                        "'; left out");
        } else {
            byNumber.emplace(m.id, &m);
            byContext.emplace(key, &m);
            kept.push_back(&m);
        }
    }
    return kept;
}

// An alias becomes one more entry of m_contexts, with the topic of its target. Lines are taken in
// order, so an alias can name an earlier alias, while one that is defined further down is still
// unknown and gives a warning.
void HelpCompiler::addAliases(const Project& project) {
    for (const AliasLine& a : project.aliases) {
        auto target = m_contexts.find(contextHash(a.context));
        if (!isValidContextString(a.alias) || !isValidContextString(a.context)) {
            m_diag.error(a.where, "alias '" + a.alias + "=" + a.context +
                                      "' needs two valid context strings");
        } else if (target == m_contexts.end()) {
            m_diag.warning(a.where, "alias '" + a.alias + "' names context string '" + a.context +
                                        "', which no topic defines");
        } else if (m_contexts
                       .emplace(contextHash(a.alias), std::make_pair(target->second.first, a.alias))
                       .second) {
            // If the target lies inside a topic, the alias takes over the anchor's spelling and
            // not its own, because finish() finds the offset by that spelling. This also carries
            // through an alias of an alias.
            auto anchor = m_anchored.find(target->first);
            if (anchor != m_anchored.end())
                m_anchored.emplace(contextHash(a.alias), anchor->second);
        } else {
            // The emplace above failed, so the hash is present and the [] below reads an entry
            // without making one.
            m_diag.error(a.where, "alias '" + a.alias + "' is already a context string of " +
                                      std::string(m_topics.source(static_cast<std::size_t>(
                                          m_contexts[contextHash(a.alias)].first))));
        }
    }
}

// The number is the position in project.windows, compared without regard to case, or -1 if there
// is none. finish() adds the windows to the system file in this same order, which keeps the
// numbers given to the encoder right.
int HelpCompiler::windowNumber(const std::string& name, const Project& project) const {
    for (std::size_t i = 0; i < project.windows.size(); ++i)
        if (ansi::equalNoCase(project.windows[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// Runs after addAliases(), else a jump to an alias would be reported as unresolved. The findings
// here are warnings and do not stop the build.
void HelpCompiler::checkHotspots(const Project& project) {
    for (std::size_t topic = 0; topic < m_topics.size(); ++topic) {
        const std::string source(m_topics.source(topic));
        m_topics.forEach(topic, [&](TopicNotes::Field f, std::string_view target) {
            if (f != TopicNotes::Field::Jump && f != TopicNotes::Field::Popup)
                return;
            JumpTarget t = parseJumpTarget(std::string(target));
            const bool jump = f == TopicNotes::Field::Jump;
            const char* kind = jump ? "jump" : "popup";
            if (t.isMacro) {
                if (t.macro.empty())
                    m_diag.warning(source, std::string("macro hotspot without a macro"));
                return;
            }
            if (!isValidContextString(t.context)) {
                m_diag.warning(source, std::string(kind) + " to '" + t.context +
                                           "': not a valid context string");
                return;
            }
            // Popups are not checked for a window. A jump into another file may name "main"
            // freely, but without a file name even "main" has to be in project.windows.
            if (!t.window.empty() && jump && windowNumber(t.window, project) < 0 &&
                (t.file.empty() || !ansi::equalNoCase(t.window, "main")))
                m_diag.warning(source, "jump to '" + t.context + "' names window '" + t.window +
                                           "', which [WINDOWS] does not define");
            // m_contexts knows the strings of this help file alone, so a target with a file name
            // is not looked up.
            if (t.file.empty() && !m_contexts.count(contextHash(t.context)))
                m_diag.warning(source,
                               std::string("unresolved ") + kind + " to '" + t.context + "'");
        });
    }
}

// Pictures are looked up while add() encodes, so the finding is stored with the topic of that
// moment and handed to m_diag in finish().
void HelpCompiler::pictureError(const std::string& what) {
    m_findings.push_back({m_where, what, {}, fileio::ReadRefusal::None});
}

// `why` must not be None: finish() takes None as the mark of a plain error and would leave the
// file out of the message.
void HelpCompiler::pictureUnreadable(const std::filesystem::path& file, fileio::ReadRefusal why) {
    m_findings.push_back({m_where, "bitmap file", file, why});
}

// Returns the picture's index in m_pictureFiles, which becomes its |bm number, or -1 if it cannot
// be used. m_pictureNames and m_pictureNumbers run in step: once the name is pushed, every way out
// must push one number, or later look-ups read the wrong entry.
int HelpCompiler::pictureNumber(const std::string& file, const Project& project) {
    // A name seen before gets its stored answer, -1 included, so a missing bitmap used in ten
    // topics is searched for and reported once.
    for (std::size_t i = 0; i < m_pictureNames.size(); ++i)
        if (ansi::equalNoCase(m_pictureNames[i], file))
            return m_pictureNumbers[i];
    m_pictureNames.push_back(file);
    std::string name = ansi::toUtf8(file);
    std::vector<std::filesystem::path> places;
    std::filesystem::path given(name);
    // An absolute path is tried alone. For others, listed bitmaps with the same file name come
    // first, whatever their directory, then the path below the project directory, then below the
    // bitmap root. The first place that loads wins.
    if (given.is_absolute()) {
        places.push_back(given);
    } else {
        for (const std::filesystem::path& listed : project.bitmaps)
            if (ansi::equalNoCase(listed.filename().string(), given.filename().string()))
                places.push_back(listed);
        places.push_back(project.directory / given);
        if (!project.bitmapRoot.empty())
            places.push_back(project.bitmapRoot / given);
    }
    std::string bytes;
    std::size_t found = places.size(); // where the file was found
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::filesystem::path& p = places[k];
        const fileio::ReadRefusal why = m_load(p, bytes);
        if (why == fileio::ReadRefusal::None) {
            found = k;
            break;
        }
        // Absent from one place of the search is no finding; a device or
        // an oversized file under the name is.
        if (why != fileio::ReadRefusal::Unreadable) {
            // This ends the search, even if a later place has a usable file of that name.
            pictureUnreadable(p, why);
            m_pictureNumbers.push_back(-1);
            return -1;
        }
    }
    if (found == places.size()) {
        pictureError("bitmap file '" + file + "' not found");
        m_pictureNumbers.push_back(-1);
        return -1;
    }
    // Another name of a file already stored ("./x.bmp" beside "x.bmp", a
    // link) is the same picture.
    const std::filesystem::path& foundAt = places[found];
    // m_pictureSources and m_pictureFiles grow together, so i is also the number of the stored
    // picture.
    for (std::size_t i = 0; i < m_pictureSources.size(); ++i)
        if (fileio::sameFile(m_pictureSources[i], foundAt)) {
            m_pictureNumbers.push_back(static_cast<int>(i));
            return static_cast<int>(i);
        }
    BitmapResult r = bitmapFile(bytes, project.compress);
    if (!r.content) {
        pictureError("bitmap file '" + file + "': " + r.problem);
        m_pictureNumbers.push_back(-1);
        return -1;
    }
    // Only a converted bitmap gets this far, so failures leave no gaps in the |bm numbers.
    m_pictureFiles.push_back(std::move(*r.content));
    m_pictureSources.push_back(foundAt);
    m_pictureNumbers.push_back(static_cast<int>(m_pictureFiles.size()) - 1);
    return m_pictureNumbers.back();
}

std::optional<std::string> HelpCompiler::compile(const Project& project,
                                                 std::vector<HelpTopic> topics) {
    begin(project);
    for (HelpTopic& t : topics)
        add(std::move(t));
    topics.clear();
    std::optional<std::vector<std::string_view>> pieces = finish();
    if (!pieces)
        return std::nullopt;
    // The pieces are views of strings this compiler owns, so they are joined into a string the
    // caller can keep.
    std::string file;
    for (std::string_view p : *pieces)
        file += p;
    return file;
}

// Keeps a pointer to the project and no copy: the caller must leave it alive and unchanged until
// finish() returns. The error count taken here lets finish() disregard errors that m_diag held
// before.
void HelpCompiler::begin(const Project& project) {
    m_project = &project;
    m_errorsBefore = m_diag.errorCount();
    m_topics.clear();
    m_findings.clear();
    m_fonts = std::make_unique<FontTable>();
    // Both callbacks hold `this`, so the compiler must stay at its address while topics are added.
    m_encoder = std::make_unique<RecordEncoder>(
        *m_fonts, [this](const std::string& w) { return windowNumber(w, *m_project); },
        [this](const std::string& f) { return pictureNumber(f, *m_project); });
    m_topicWriter =
        std::make_unique<TopicFileWriter>(project.compress, TopicFileWriter::kMaxBlocks);
    // Replacing the container ends the views that an earlier finish() gave out.
    m_hlp = HlpContainer();
}

void HelpCompiler::add(HelpTopic topic) {
    // m_where is set first because encode() can reach pictureNumber(), whose findings carry it.
    // m_topics is given the topic before the title and macros are moved out of it.
    m_where = topicName(topic);
    m_topics.add(topic);
    TopicEntry e;
    e.title = std::move(topic.title);
    e.macros = std::move(topic.macros);
    e.records = m_encoder->encode(topic.paragraphs, topic.rows);
    // Without a "+" footnote a topic is in no browse sequence; with one,
    // its neighbours are known once every topic is read.
    m_topicWriter->add(std::move(e), topic.browse.empty());
}

std::optional<std::vector<std::string_view>> HelpCompiler::finish() {
    const Project& project = *m_project;
    const int errorsBefore = m_errorsBefore;
    // Past this test there is at least one topic, which offsets.front() further down relies on.
    if (m_topics.empty()) {
        m_diag.error("", "no topics in the RTF files");
        return std::nullopt;
    }
    collectContexts();
    addAliases(project);
    checkHotspots(project);
    const std::vector<const MapLine*> mapLines = keptMapLines(project);

    std::vector<std::string> browseValues;
    browseValues.reserve(m_topics.size());
    for (std::size_t t = 0; t < m_topics.size(); ++t)
        browseValues.emplace_back(m_topics.browse(t));
    const std::vector<std::pair<int, int>> browse = browseLinks(browseValues);
    // The same test as in add(), where the writer was told which topics get their links later.
    // Each of those gets its call here, even with -1 on both sides.
    for (std::size_t t = 0; t < m_topics.size(); ++t)
        if (!browseValues[t].empty())
            m_topicWriter->setBrowse(t, browse[t].first, browse[t].second);
    for (const Finding& f : m_findings) {
        if (f.why == fileio::ReadRefusal::None)
            m_diag.error(f.where, f.what);
        else
            m_diag.unreadable(f.where, f.what, f.file, f.why);
    }
    m_findings.clear();
    TopicFileWriter& topicWriter = *m_topicWriter;
    // The writer is finished before its block count and offsets are read below.
    std::vector<std::string> topicFile = topicWriter.finish();
    if (!topicWriter.withinLimit()) {
        m_diag.error("", "the topics need " + std::to_string(topicWriter.blockCount()) +
                             " blocks of 4 KB in |TOPIC, more than the " +
                             std::to_string(TopicFileWriter::kMaxBlocks) +
                             " a WinHelp 3.1 file can address" +
                             (project.compress ? "" : "; COMPRESS=1 fits more text in a block"));
        return std::nullopt;
    }
    const std::vector<std::uint32_t>& offsets = topicWriter.topicOffsets();
    std::map<std::string, std::uint32_t> anchorOffsets;
    for (const auto& [context, offset] : topicWriter.anchorOffsets())
        anchorOffsets.emplace(context, offset);
    // Where a context string leads: its anchor, else its topic's start.
    auto offsetOf = [&](const std::pair<const std::int32_t, std::pair<int, std::string>>& c) {
        auto anchor = m_anchored.find(c.first);
        if (anchor != m_anchored.end()) {
            auto at = anchorOffsets.find(anchor->second);
            if (at != anchorOffsets.end())
                return at->second;
        }
        return offsets[static_cast<std::size_t>(c.second.first)];
    };

    // Aliases get entries of their own here, and the map yields all entries in rising order of the
    // signed hash.
    std::vector<ContextEntry> contexts;
    for (const auto& c : m_contexts)
        contexts.push_back({c.first, offsetOf(c)});
    std::vector<TitleEntry> titles;
    std::vector<KeywordEntry> keywords;
    // A keyword leads to the start of its topic, and a topic with three keywords adds three
    // entries.
    for (std::size_t t = 0; t < m_topics.size(); ++t) {
        titles.push_back({offsets[t], std::string(m_topics.title(t))});
        m_topics.forEach(t, [&](TopicNotes::Field f, std::string_view k) {
            if (f == TopicNotes::Field::Keyword)
                keywords.push_back({std::string(k), offsets[t]});
        });
    }
    std::vector<MapEntry> map;
    int leftOut = 0;
    for (const MapLine* line : mapLines) {
        const MapLine& m = *line;
        auto it = m_contexts.find(contextHash(m.context));
        // Validity is tested besides the hash, because an invalid spelling could share its hash
        // with a defined string.
        if (!isValidContextString(m.context) || it == m_contexts.end()) {
            // The help build lists every topic there, those its tags left
            // out too: a warning each would be no news to the author.
            if (m.generated)
                ++leftOut;
            else
                m_diag.warning(m.where, "mapped context string '" + m.context + "' has no topic");
            continue;
        }
        map.push_back({m.id, offsetOf(*it)});
    }
    if (leftOut > 0)
        m_diag.note(std::to_string(leftOut) +
                    " context id(s) of the generated include file name no topic of this build");

    SystemFile system;
    system.setTitle(project.title);
    system.setCopyright(project.copyright);
    system.setCitation(project.citation);
    system.setCompressed(project.compress);
    // The clock is read here, so two builds of an unchanged project can differ in this file.
    system.setGenerationDate(static_cast<std::uint32_t>(std::time(nullptr)));
    // The first topic is the default. The look-up below also accepts an alias, and a string from
    // an anchor opens the help at that anchor.
    std::uint32_t contentsOffset = offsets.front();
    if (!project.contents.empty()) {
        auto it = m_contexts.find(contextHash(project.contents));
        if (it == m_contexts.end())
            m_diag.warning("", "contents topic '" + project.contents +
                                   "' is not defined; the first topic is the contents");
        else
            contentsOffset = offsetOf(*it);
    }
    system.setContentsOffset(contentsOffset);
    for (const std::string& m : project.config)
        system.addConfigMacro(m);
    for (const WindowDef& w : project.windows)
        system.addWindow(w);

    auto contextBytes = contextFile(std::move(contexts));
    auto titleBytes = titleFile(std::move(titles));
    // The keywords are passed without a move, since their number still decides below whether the
    // |KW files are written.
    auto keywordBytes = keywordFiles(keywords);
    if (!contextBytes || !titleBytes || !keywordBytes) {
        m_diag.error("", "the look-up trees do not fit the help file's limits");
        return std::nullopt;
    }

    HlpContainer& hlp = m_hlp;
    hlp.addFile("|SYSTEM", system.bytes());
    hlp.addFile("|FONT", m_fonts->bytes());
    hlp.addFile("|TOPIC", std::move(topicFile));
    hlp.addFile("|CONTEXT", std::move(*contextBytes), true);
    hlp.addFile("|TTLBTREE", std::move(*titleBytes), true);
    hlp.addFile("|CTXOMAP", contextMapFile(std::move(map)));
    if (!keywords.empty()) {
        hlp.addFile("|KWBTREE", std::move(keywordBytes->btree), true);
        hlp.addFile("|KWDATA", std::move(keywordBytes->data));
        hlp.addFile("|KWMAP", std::move(keywordBytes->map));
    }
    // i is the number that pictureNumber() gave the encoder, so the order of m_pictureFiles must
    // not change before this loop.
    for (std::size_t i = 0; i < m_pictureFiles.size(); ++i)
        hlp.addFile("|bm" + std::to_string(i), std::move(m_pictureFiles[i]));
    // Baggage is stored under its upper-case file name without the directory, so "a/x.wav" and
    // "b/X.WAV" clash and the second is an error.
    for (const std::filesystem::path& b : project.baggage) {
        std::string bytes;
        std::string name = ansi::upper(b.filename().string());
        const fileio::ReadRefusal why = m_load(b, bytes);
        if (why == fileio::ReadRefusal::Unreadable)
            m_diag.error("", "baggage file " + b.string() + " not found");
        else if (why != fileio::ReadRefusal::None)
            m_diag.unreadable("", "baggage file", b, why);
        else if (hlp.hasFile(name))
            m_diag.error("", "baggage file " + name + " named twice");
        else
            hlp.addFile(name, std::move(bytes));
    }
    // The checks above carry on after most errors, so one run can report several. A single error
    // since begin() is enough to return nothing.
    if (m_diag.errorCount() > errorsBefore)
        return std::nullopt;
    // The directory's offsets are fixed here, so every internal file must have been added before.
    std::optional<std::vector<std::string_view>> file = hlp.layOut();
    if (!file)
        m_diag.error("", "the internal directory does not fit the help file's limits");
    return file;
}

} // namespace topicraft::hlp
