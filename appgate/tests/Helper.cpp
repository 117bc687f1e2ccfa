// A tiny program that the tests start in place of real ones.
//   exit N                 ends with code N
//   record FILE ARGS...    writes ARGS to FILE, one per line, and ends with 0
//   refuse FILE ARGS...    as record, then says why on standard error and ends with 32
//   touch FILE             creates FILE and ends with 0
//   abort                  dies of SIGABRT
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "exit") == 0)
        return std::atoi(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "abort") == 0)
        std::abort();
    if (argc >= 3 && std::strcmp(argv[1], "touch") == 0) {
        std::FILE* f = std::fopen(argv[2], "w");
        return f && std::fclose(f) == 0 ? 0 : 1;
    }
    if (argc >= 3 && (std::strcmp(argv[1], "record") == 0 || std::strcmp(argv[1], "refuse") == 0)) {
        std::FILE* f = std::fopen(argv[2], "w");
        if (!f)
            return 1;
        for (int i = 3; i < argc; ++i)
            std::fprintf(f, "%s\n", argv[i]);
        std::fclose(f);
        if (std::strcmp(argv[1], "refuse") == 0) {
            std::fputs("permission refusée\n", stderr);
            return 32;
        }
        return 0;
    }
    return 2;
}
