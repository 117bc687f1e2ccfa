#pragma once
#include <QString>

namespace sys
{

// Version information of a program file. Our programs carry theirs in the ELF section
// ".torvel.version", in place of the version resource of Windows programs: the text
// "major.minor.release.build", four numbers from 0 to 65535. Linking any function of this
// file into a program puts the section in it.
struct FileVersion {
    enum Error { Read = 0, NoInformation = 1, TooLarge = 2, Unreadable = 3 };

    Error error = NoInformation;
    QString fileVersion; // "5.0.0.0" when error is Read

    static FileVersion read(const QString& path);
    // The description of a program file, in place of the version resource's
    // "FileDescription": a script carries it as a comment line "# Description: …" among its
    // first ten lines. Empty when the file has none.
    static QString description(const QString& path);
    // The version built into the running program.
    static QString own();
};

} // namespace sys
