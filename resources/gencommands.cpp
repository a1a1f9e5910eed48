// Turns the command lines of resources/menus.txt into the command id header
// (topicraft::cmd). The menus and accelerator tables in the same file name
// commands by these names and are read by the program at run time; the ids
// are needed at compile time, so they are generated here. A malformed or
// duplicate command line stops the build with its line number.
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gencommands menus.txt commandids.h\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "gencommands: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::map<long, std::string> byId;
    std::set<std::string> names;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word != "command")
            continue;
        long id = -1;
        std::string name, extra;
        ls >> id >> name;
        if (id < 1 || id > 65535 || name.empty() || (ls >> extra)) {
            std::cerr << argv[1] << ":" << lineNo << ": expected 'command ID Name'\n";
            return 1;
        }
        if (byId.count(id) || !names.insert(name).second) {
            std::cerr << argv[1] << ":" << lineNo << ": command " << id << " " << name
                      << " defined twice\n";
            return 1;
        }
        byId[id] = name;
    }
    std::ofstream h(argv[2]);
    h << "// Generated from resources/menus.txt; edit that file instead.\n"
         "#pragma once\n\nnamespace topicraft::cmd {\n\n";
    for (const auto& [id, name] : byId)
        h << "inline constexpr int " << name << " = " << id << ";\n";
    h << "\nstruct CommandName {\n    int id;\n    const char* name;\n};\n"
         "inline constexpr CommandName kCommandNames[] = {\n";
    for (const auto& [id, name] : byId)
        h << "    {" << id << ", \"" << name << "\"},\n";
    h << "};\n\n} // namespace topicraft::cmd\n";
    return h ? 0 : 1;
}
