// Compiles built-in texts into the program: each file becomes a string view
// constant, declared in a generated header. The program never looks for these
// files at run time, so a missing data directory cannot change how statements
// are read.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Octal escapes for everything outside plain printable ASCII: unlike \x they
// stop after three digits, so a following digit cannot join the escape.
std::string literal(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        std::cerr << "usage: genembed out.h out.cpp Name file [Name file ...]\n";
        return 2;
    }
    std::ofstream h(argv[1]);
    std::ofstream c(argv[2]);
    h << "// Generated from the built-in text files in resources/; edit those instead.\n"
         "#pragma once\n\n#include <string_view>\n\nnamespace topicraft::resources {\n";
    // The data file includes its own header, whichever set of texts it holds.
    std::string header = argv[1];
    header = header.substr(header.find_last_of('/') + 1);
    c << "// Generated from the built-in text files in resources/; edit those instead.\n"
         "#include \"resources/"
      << header << "\"\n\nnamespace topicraft::resources {\n";
    for (int i = 3; i + 1 < argc; i += 2) {
        std::ifstream in(argv[i + 1], std::ios::binary);
        if (!in) {
            std::cerr << "genembed: cannot read " << argv[i + 1] << "\n";
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        h << "extern const std::string_view " << argv[i] << ";\n";
        c << "extern const std::string_view " << argv[i] << "{" << literal(bytes) << ", "
          << bytes.size() << "};\n";
    }
    h << "} // namespace topicraft::resources\n";
    c << "} // namespace topicraft::resources\n";
    return h && c ? 0 : 1;
}
