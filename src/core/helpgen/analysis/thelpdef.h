#pragma once
// One help topic's record in the help topic table: what the attribute
// analysis learned about it and what the RTF writer, the INC file and the
// project file need. Texts are kept as the author wrote them; each writer
// escapes them for its own format. The smart build stores the fields in an
// order of its own (smartinfo.cpp).

#include "core/helpgen/analysis/contextstring.h"
#include "core/helpgen/analysis/optionaltext.h"
#include "core/helpgen/analysis/raretext.h"
#include "core/helpgen/analysis/topictitle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace topicraft::helpgen {

// The texts that few topics have, kept apart from the record: a folder of a
// million topics pays for them only where a topic has one.
struct THelpDefRare {
    OptionalText macros;
    RareText skipIfTag;    // first word only
    RareText skipIfNotTag; // first word only
    OptionalText visibleJumpText;
    OptionalText jumpWin;
    OptionalText rtfBeforeTitle;
    OptionalText rtfAfterTitle;
    OptionalText rtfReplaceTitle;

    bool operator==(const THelpDefRare&) const = default;
};

// The rare texts of a record, made when the first of them is set; a record
// without them compares equal to one whose block holds none.
class THelpDefRareBlock {
public:
    THelpDefRareBlock() = default;
    THelpDefRareBlock(const THelpDefRareBlock& other)
        : m_block(other.m_block ? std::make_unique<THelpDefRare>(*other.m_block) : nullptr) {}
    THelpDefRareBlock(THelpDefRareBlock&&) noexcept = default;
    THelpDefRareBlock& operator=(const THelpDefRareBlock& other) {
        if (this != &other)
            *this = THelpDefRareBlock(other);
        return *this;
    }
    THelpDefRareBlock& operator=(THelpDefRareBlock&&) noexcept = default;

    const THelpDefRare& get() const { return m_block ? *m_block : none(); }
    THelpDefRare& edit() {
        if (!m_block)
            m_block = std::make_unique<THelpDefRare>();
        return *m_block;
    }
    // Takes `rare`, keeping no block when it holds none of the texts.
    void set(THelpDefRare rare) {
        if (rare == none())
            m_block.reset();
        else
            edit() = std::move(rare);
    }
    bool operator==(const THelpDefRareBlock& other) const { return get() == other.get(); }

private:
    static const THelpDefRare& none() {
        static const THelpDefRare empty;
        return empty;
    }
    std::unique_ptr<THelpDefRare> m_block;
};

struct THelpDef {
    static constexpr std::size_t kMaxContextString = 255;
    static constexpr std::size_t kMaxBrowse = 32;
    static constexpr std::size_t kMaxTag = 32;

    TopicTitle title;            // the topic name
    ContextString contextString; // upper case
    OptionalText keywords;       // separated by semicolons
    RareText browse;             // empty when the topic is in no browse sequence
    bool topicNameIsNotAKeyword = false;
    bool skipMeansHide = false;
    bool useNonScrollingTitle = false;
    std::uint32_t contextNumber = 0;
    bool hasHelpTopic = false;
    bool noTopicTitleAtTop = false;
    bool forcedPopup = false;

    // Macros, tags, the visible jump text, the window and the title RTF.
    const THelpDefRare& rare() const { return m_rare.get(); }
    THelpDefRare& editRare() { return m_rare.edit(); }
    void setRare(THelpDefRare rare) { m_rare.set(std::move(rare)); }

    // What jumps to the topic show: the visible jump text, else the title.
    const std::string& jumpText() const {
        const OptionalText& shown = rare().visibleJumpText;
        return shown ? *shown : title.str();
    }

    bool operator==(const THelpDef&) const = default;

private:
    THelpDefRareBlock m_rare;
};

} // namespace topicraft::helpgen
