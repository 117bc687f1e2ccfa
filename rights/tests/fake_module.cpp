// Stands for a module that the launcher starts: writes the arguments it received, one per
// line, to the file named by TORVEL_FAKE_MODULE_OUT (written under another name, then
// renamed, so that a reader never sees half of it), and the launch token of its
// environment to that name followed by ".jeton" (written first).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* out = std::getenv("TORVEL_FAKE_MODULE_OUT");
    if (!out)
        return 1;
    {
        const char* token = std::getenv("TORVEL_JETON_LANCEMENT");
        std::ofstream f(std::string(out) + ".jeton", std::ios::binary);
        f << (token ? token : "");
    }
    const std::string tmp = std::string(out) + ".part";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << (argc - 1) << '\n';
        for (int i = 1; i < argc; ++i)
            f << argv[i] << '\n';
    }
    return std::rename(tmp.c_str(), out) == 0 ? 0 : 1;
}
