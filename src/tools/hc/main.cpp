// topicraft-hc PROJECT.HPJ: compiles a help project into a WinHelp 3.1 file.

#include "core/hlp/compilerjob.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: topicraft-hc PROJECT.HPJ\n";
        return 2;
    }
    int status = topicraft::hlp::runCompilerJob(argv[1], std::cout);
    // The results on standard output are part of the run: when they could
    // not be written, the run failed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "topicraft-hc: cannot write the results to standard output\n";
        status = 1;
    }
    return status;
}
