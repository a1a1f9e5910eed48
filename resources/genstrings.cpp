// Turns resources/strings.txt into the message id header and the string table
// data. Runs at build time; any malformed line stops the build with its line
// number, so a bad edit never reaches the program as a missing message.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Accepts text that can be pasted unchanged into C++ source as a string literal. On failure it
// fills `why`; on success it leaves `why` untouched, and main relies on that by taking an empty
// `why` as acceptance.
bool validLiteral(const std::string& lit, std::string& why) {
    if (lit.size() < 2 || lit.front() != '"' || lit.back() != '"') {
        why = "text must be one double-quoted literal";
        return false;
    }
    for (size_t i = 1; i + 1 < lit.size(); ++i) {
        char c = lit[i];
        if (c == '"') {
            why = "unescaped quote inside the text";
            return false;
        }
        if (c == '\\') {
            // The character after the backslash must come before the closing quote. In `"a\"`
            // (size 4) the backslash is at 2, and 2 + 2 >= 4 rejects it.
            if (i + 2 >= lit.size()) {
                why = "escape at end of text";
                return false;
            }
            char e = lit[++i];
            if (e == 'x') {
                if (i + 2 >= lit.size() || !std::isxdigit(static_cast<unsigned char>(lit[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(lit[i + 2]))) {
                    why = "\\x needs two hex digits";
                    return false;
                }
                // Stops on the second digit, as the loop's own increment steps past it.
                i += 2;
            } else if (std::string("nrtb\\\"").find(e) == std::string::npos) {
                why = std::string("unknown escape \\") + e;
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: genstrings strings.txt messageids.h stringtable_data.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "genstrings: cannot read " << argv[1] << "\n";
        return 1;
    }
    // Ordered by id, so both outputs come out ascending whatever the order of the input lines.
    std::map<long, std::pair<std::string, std::string>> byId;
    std::set<std::string> names;
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] == '#')
            continue;
        std::istringstream ls(line.substr(p));
        long id = -1;
        std::string name;
        // An id that is not a number reads as 0 and passes the range check, but the failed stream
        // then leaves `name` empty, which rejects the line.
        ls >> id >> name;
        std::string rest;
        std::getline(ls, rest);
        size_t q = rest.find_first_not_of(" \t");
        std::string lit = q == std::string::npos ? "" : rest.substr(q);
        // The closing quote has to be the last character for validLiteral, so trailing blanks and
        // the CR of a CRLF file go first.
        while (!lit.empty() && (lit.back() == ' ' || lit.back() == '\t' || lit.back() == '\r'))
            lit.pop_back();
        std::string why;
        // The first fault found is the one reported. The empty branch is deliberate: validLiteral
        // has already set `why`.
        if (id < 0 || id > 65535)
            why = "id must be 0..65535";
        else if (name.empty() || !(std::isupper(static_cast<unsigned char>(name[0]))))
            why = "name must start with an upper-case letter";
        else if (!validLiteral(lit, why)) {
        } else if (byId.count(id))
            why = "duplicate id " + std::to_string(id);
        else if (names.count(name))
            why = "duplicate name " + name;
        // Reading goes on after a bad line, so one run reports them all. A rejected line's id and
        // name are not recorded.
        if (!why.empty()) {
            std::cerr << argv[1] << ":" << lineNo << ": " << why << "\n";
            ok = false;
            continue;
        }
        names.insert(name);
        byId[id] = {name, lit};
    }
    // Leaves before either output is opened, so bad input does not truncate earlier generated
    // files.
    if (!ok)
        return 1;

    std::ofstream h(argv[2]);
    h << "// Generated from resources/strings.txt; edit that file instead.\n#pragma once\n\n"
         "namespace topicraft::msg {\n";
    for (auto& [id, e] : byId)
        h << "inline constexpr int " << e.first << " = " << id << ";\n";
    h << "} // namespace topicraft::msg\n";

    std::ofstream c(argv[3]);
    c << "// Generated from resources/strings.txt; edit that file instead.\n"
         "#include \"core/base/stringtable.h\"\n\nnamespace topicraft {\n\n"
         "const StringTable::Entry StringTable::kEntries[] = {\n";
    // The literal still has its quotes and escapes: `7 Hello "Hi\n"` becomes `{7, "Hi\n"},`.
    for (auto& [id, e] : byId)
        c << "    {" << id << ", " << e.second << "},\n";
    c << "};\nconst unsigned StringTable::kEntryCount = " << byId.size()
      << ";\n\n} // namespace topicraft\n";
    // A stream that could not be opened tests false here, making the exit code 1.
    return h && c ? 0 : 1;
}
