/*
 * Turns chosen topics, a list of names or an editor's text into one TPrintout job. A plan comes
 * first for topics: it carries them with a TopicPrintout that the caller can complete from a
 * dialog and store in the folder. The print functions then share one order: header and footer,
 * begin(), the lines, finish(). A false from a job call ends the line loop, and failedByError()
 * then separates an error from a page range that ran out.
 */
#include "core/print/printcommands.h"

#include "core/base/ansi.h"
#include "core/base/messageservice.h"
#include "core/folder/folder.h"
#include "core/folder/tmemofile.h"

namespace topicraft::print {

namespace {

// The title is cut twice on its way: up to 80 bytes are kept here for the contents pages, and
// begin() hands the device no more than the first 31.
PrintJobSetup jobSetup(const PrintContext& context, std::string_view title, bool wordWrap,
                       std::optional<settings::LogFont> font, int tabSize) {
    PrintJobSetup setup;
    setup.documentTitle = std::string(title.substr(0, 80));
    setup.wordWrap = wordWrap;
    setup.topicFont = std::move(font);
    setup.tabSize = tabSize;
    setup.printJumpsVerbatim = context.printJumpsVerbatim;
    setup.contentsDateLine = context.contentsDateLine;
    return setup;
}

// Lines end at line feeds, a carriage return before one is dropped, and an
// empty line advances by one line.
bool printTextLines(TPrintout& job, std::string_view text) {
    // Text ending in a line feed yields no extra empty line, as nothing is left after it:
    // "a\r\n\r\nb" prints a, advances one line and prints b.
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!(line.empty() ? job.advance(1) : job.printLine(line)))
            return false;
    }
    return true;
}

// The footer is drawn when a page ends, so a page shared by topics carries the name of the last
// one started on it. readFailed is separate from the result because an unreadable text leaves the
// job's own state untouched.
bool printTopic(TPrintout& job, const folder::Folder& folder, const folder::QzAssociation& topic,
                bool& readFailed) {
    job.setFooter(topic.name());
    job.beginTopicTitle();
    if (!job.printLine(topic.name()) || !job.advance(job.options().linesAfterTitle))
        return false;
    // Entered after the title is out, since printing it may have started a new page and the entry
    // takes the current page number.
    job.addContentsEntry(topic.name());
    job.setWordWrap(topic.value().record().wordWrap());
    std::unique_ptr<folder::TMemoFile> reader = folder.openContent(topic);
    std::string text;
    if (!reader || !reader->readAll(text) || reader->readError()) {
        readFailed = true;
        return false;
    }
    return printTextLines(job, text) && job.advance(job.options().linesBeforeTitle);
}

} // namespace

std::string proposedPrintoutTitle(const folder::Folder& folder) {
    if (std::string t = folder.header().printTitle(); !t.empty())
        return t;
    if (std::string t = folder.header().title(); !t.empty())
        return t;
    std::string name;
    if (!ansi::fromUtf8(folder.path().filename().string(), name))
        name.clear();
    return name;
}

TopicPrintPlan planChosenTopics(const folder::Folder& folder,
                                std::vector<folder::QzAssociation*> topics, bool all) {
    TopicPrintPlan plan;
    plan.topics = std::move(topics);
    // With all set, a folder holding one topic still gets the options dialog, header and contents;
    // this short path serves a selection of one.
    if (!all && plan.topics.size() == 1) {
        plan.how.title = plan.topics.front()->name();
        plan.how.headerAndContents = false;
        return plan;
    }
    plan.askOptions = true;
    plan.captionId = all ? msg::PrintAllTopicsCaption : msg::PrintSelectedTitle;
    plan.how.title = proposedPrintoutTitle(folder);
    plan.how.pageBreakBeforeEach = folderPageBreaks(folder);
    return plan;
}

TopicPrintPlan planTopicPrintout(const folder::Folder& folder, TopicSelection which) {
    if (which == TopicSelection::All)
        return planChosenTopics(folder, folder.index().listTopics(), true);
    std::vector<folder::QzAssociation*> topics;
    const folder::TopicListModel& rows = folder.list();
    for (int row : rows.selectedRows())
        if (const folder::VTopic* topic = rows.at(row))
            topics.push_back(topic->entry());
    return planChosenTopics(folder, std::move(topics), false);
}

void storePrintoutOptions(folder::Folder& folder, std::string_view title, bool pageBreaks) {
    folder::FolderHeader& header = folder.header();
    // The cut title is what gets compared, so an overlong title already stored in its cut form
    // counts as unchanged and does not mark the folder as modified.
    const std::string_view kept = title.substr(0, folder::FolderHeader::kPrintTitleSize - 1);
    bool changed = false;
    if (header.printTitle() != kept) {
        header.setFixedString(folder::FolderHeader::PrintTitle,
                              folder::FolderHeader::kPrintTitleSize, kept);
        changed = true;
    }
    if (folderPageBreaks(folder) != pageBreaks) {
        header.setWord(folder::FolderHeader::PrintPageBreak, pageBreaks ? 1 : 0);
        changed = true;
    }
    if (changed)
        folder.setModified();
}

bool folderPageBreaks(const folder::Folder& folder) {
    return folder.header().word(folder::FolderHeader::PrintPageBreak) != 0;
}

std::optional<settings::LogFont> folderPrintFont(const folder::Folder& folder) {
    settings::LogFont font = settings::LogFont::fromBytes(folder.header().bytes().data() +
                                                          folder::FolderHeader::TopicFont);
    if (font.faceName.empty() || !font.creatable())
        return std::nullopt;
    return font;
}

bool printFolderTopics(const PrintContext& context, const folder::Folder& folder,
                       std::span<folder::QzAssociation* const> topics, const TopicPrintout& how) {
    TPrintout job(context.device, context.status, context.options,
                  jobSetup(context, how.title, true, folderPrintFont(folder),
                           folder.header().word(folder::FolderHeader::TabSize)));
    // Header and footer are set before begin(), which works out the body area from whether they
    // are empty; the blank reserves the footer's room until printTopic() puts in a name.
    if (how.headerAndContents)
        job.setHeader(how.title);
    job.setFooter(" ");
    if (!job.begin(context.range))
        return false;
    const settings::PrintOptions& o = context.options;
    bool ok = true, first = true, readFailed = false;
    for (const folder::QzAssociation* topic : topics) {
        // Skipping before first is cleared keeps a left-out topic at the front from causing a page
        // break ahead of the first printed one.
        if (topic->name().starts_with("~~"))
            continue;
        // The first topic uses the page begin() started. Without page breaks a title needs room
        // for some text below it: keepLines 3, spacingLines 2 and linesAfterTitle 1 ask for 3 * 2
        // + 1 + 1 = 8 lines, the final 1 being the title.
        if (how.pageBreakBeforeEach && !first)
            ok = job.newPage();
        else
            ok = job.ensureRoom(o.keepLines * o.spacingLines + o.linesAfterTitle + 1);
        first = false;
        if (!ok || !(ok = printTopic(job, folder, *topic, readFailed)))
            break;
    }
    if (ok && how.headerAndContents && !o.noTableOfContents)
        ok = job.printTableOfContents();
    job.finish();
    // A range that ended before the last topic is a complete printout.
    return !readFailed && (ok || !job.failedByError());
}

bool printTopicNames(const PrintContext& context, std::string_view title,
                     std::span<const std::string> names) {
    TPrintout job(context.device, context.status, context.options,
                  jobSetup(context, title, true, std::nullopt, 8));
    job.setFooter(" ");
    if (!job.begin(context.range))
        return false;
    bool ok = true;
    for (const std::string& name : names)
        if (!(ok = job.printLine(name)))
            break;
    job.finish();
    return ok || !job.failedByError();
}

bool printEditorText(const PrintContext& context, std::string_view title, std::string_view text,
                     bool wordWrap, std::optional<settings::LogFont> font, int tabSize) {
    TPrintout job(context.device, context.status, context.options,
                  jobSetup(context, title, wordWrap, std::move(font), tabSize));
    // With no footer set, the body area reaches further down and drawFooter() prints a bare page
    // number, which is left out when the job ends on page 1.
    if (!job.begin(context.range))
        return false;
    const bool ok = printTextLines(job, text);
    job.finish();
    return ok || !job.failedByError();
}

} // namespace topicraft::print
