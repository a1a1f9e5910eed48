#pragma once
// The program's print commands on top of TPrintout: topics of a folder (all
// or the selected ones), the list of topic names, and one editor's text. The
// desktop program and topicraft-cli call these with their own device and
// status window; everything between the print dialog and the last page is
// decided here.

#include "core/print/iprintdevice.h"
#include "core/print/iprintstatus.h"
#include "core/print/tprintout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace topicraft::folder {
class Folder;
class QzAssociation;
} // namespace topicraft::folder

namespace topicraft::print {

struct PrintContext {
    IPrintDevice& device;
    IPrintStatus& status;
    settings::PrintOptions options;
    bool printJumpsVerbatim = true;
    std::string contentsDateLine; // date and time for the contents pages
    std::optional<PageRange> range;
};

// How a printout of topics looks: Print All and Print Selected of several
// topics have the title as header and a table of contents; Print Selected of
// one topic has neither and the topic's name as title.
struct TopicPrintout {
    std::string title; // ANSI
    bool pageBreakBeforeEach = false;
    bool headerAndContents = true;
};

// What Print All and Print Selected print, decided before any dialog: the
// topics (all in stored order, or the selected rows in row order), whether
// the printout options dialog asks for title and page breaks first (and
// under which caption), and the printout those answers complete.
enum class TopicSelection { All, Selected };
struct TopicPrintPlan {
    std::vector<folder::QzAssociation*> topics;
    bool askOptions = false;
    int captionId = 0; // message id of the options dialog's caption
    TopicPrintout how;
};
TopicPrintPlan planTopicPrintout(const folder::Folder& folder, TopicSelection which);
// The chosen topics printed under the topic's own name when there is only
// one; the folder's title and page-break option otherwise.
TopicPrintPlan planChosenTopics(const folder::Folder& folder,
                                std::vector<folder::QzAssociation*> topics, bool all);
// OK in the printout options dialog: the title and the page-break option go
// into the folder's options when they changed (the folder is then changed).
void storePrintoutOptions(folder::Folder& folder, std::string_view title, bool pageBreaks);

// The title the print options dialog proposes: the folder's stored printout
// title, else its window title, else its file name (ANSI).
std::string proposedPrintoutTitle(const folder::Folder& folder);
// Whether the folder asks for a page break before each topic.
bool folderPageBreaks(const folder::Folder& folder);

// The folder's font for a printout: none when its topic font names no face.
std::optional<settings::LogFont> folderPrintFont(const folder::Folder& folder);

// Topics whose names begin with "~~" are left out. False when the job was
// cancelled or failed (the messages are shown) or a text could not be read.
bool printFolderTopics(const PrintContext& context, const folder::Folder& folder,
                       std::span<folder::QzAssociation* const> topics, const TopicPrintout& how);
// One line a name, no header, no contents.
bool printTopicNames(const PrintContext& context, std::string_view title,
                     std::span<const std::string> names);
// An editor's text: no header or footer text; `title` is the window's.
bool printEditorText(const PrintContext& context, std::string_view title, std::string_view text,
                     bool wordWrap, std::optional<settings::LogFont> font, int tabSize);

} // namespace topicraft::print
