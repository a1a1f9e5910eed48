#pragma once
// pandoc as an independent reader of the RTF we write: a file it turns into
// its JSON document without complaint is well-formed enough for the tests.

#include <filesystem>
#include <string>

namespace topicraft::testing {

bool commandExists(const char* name);
bool pandocInstalled();

struct PandocRun {
    bool ok = false;    // exit status 0
    std::string json;   // the document
    std::string errors; // what pandoc said on stderr
};

// `pandoc -f rtf -t json FILE`, its output kept in files beside `rtf`.
PandocRun pandocJson(const std::filesystem::path& rtf);

} // namespace topicraft::testing
