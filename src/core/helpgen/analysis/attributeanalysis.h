#pragma once
// The attribute analysis of a help build: the ~HelpAttributes topics are
// parsed, their GlobalHelpOptions become the build's global options, every
// help topic gets its THelpDef record, HelpTopic statements fill the records
// in, and context numbers, context strings and browse sequences are
// assigned. In the missing-HelpTopic search the analysis stops once the
// records say which topics have a HelpTopic statement.
//
// Every failure has shown its message; one tied to a statement has opened
// the statement's topic at the statement (or at the parse error).

#include "core/helpgen/analysis/contextids.h"
#include "core/helpgen/analysis/thelpdef.h"
#include "core/tcml/statementparser.h"

#include <optional>
#include <string>
#include <string_view>

namespace topicraft::helpgen {

class HelpBuild;
class HelpTopicValues;

bool analyzeAttributes(HelpBuild& build);

class AttributeAnalysis {
public:
    explicit AttributeAnalysis(HelpBuild& build) : m_build(build) {}
    AttributeAnalysis(const AttributeAnalysis&) = delete;
    AttributeAnalysis& operator=(const AttributeAnalysis&) = delete;

    bool run();

private:
    bool parseAttributeTopics();
    bool buildTopicTable();
    void addContentsRecord();
    // Without its title: a folder topic's points at the folder's name.
    THelpDef newRecord() const;
    bool finish();

    // attributeanalysis_globals.cpp
    bool readGlobalOptions();

    // attributeanalysis_helptopics.cpp
    bool readHelpTopics();
    bool readHelpTopic(std::size_t i, const tcml::StatementInstance& statement,
                       const HelpTopicValues& values);

    // Opens the topic of instance i of the current type at the statement;
    // returns false for the caller to return.
    bool failAtStatement(std::size_t i) const;
    bool cancelled() const;

    HelpBuild& m_build;
    tcml::StatementParser m_parser;
    std::optional<ContextIds> m_ids;
};

} // namespace topicraft::helpgen
