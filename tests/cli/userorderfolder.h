#pragma once
// A folder file written straight from names and texts, in user order, so
// that its topic list shows the topics as given.

#include "folderbytes.h"
#include "tempdir.h"

#include <string>
#include <vector>

namespace topicraft::testing {

struct Topic {
    std::string name, text;
};

inline void writeFolder(const TempDir& dir, const std::vector<Topic>& topics) {
    std::vector<TopicBytes> records;
    for (const Topic& t : topics)
        records.push_back({t.name, t.text, newRecord36(false, false, records.size() + 1)});
    std::string header = newHeader834();
    header.replace(60, 2, word(1));
    writeFileBytes(dir / "HELP.QXN", folderBytes(9049, 0, records, header));
}

} // namespace topicraft::testing
