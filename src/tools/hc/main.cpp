// topicraft-hc PROJECT.HPJ: compiles a help project into a WinHelp 3.1 file.

#include "core/hlp/compilerjob.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: topicraft-hc PROJECT.HPJ\n";
        return 2;
    }
    return topicraft::hlp::runCompilerJob(argv[1], std::cout);
}
