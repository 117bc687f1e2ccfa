#pragma once
#include <QString>

namespace sys
{

// A shortcut written as a freedesktop desktop entry (".desktop" file). A link file named
// "*.lnk" is written as "*.desktop", and any other name gets ".desktop" appended, since
// desktops read no other name. A target folder gives a link entry that opens it; anything
// else an application entry whose command is the target followed by the arguments.
class Shortcut
{
public:
    QString description;
    QString target;
    QString workingFolder;
    QString arguments; // a command-line fragment, split as sys::Process splits lines
    QString iconFile;

    // The file that save() writes for `linkFile`.
    static QString desktopFilePath(const QString& linkFile);

    // Writes the entry (replacing the file) and makes it executable, as desktops ask of
    // trusted launchers. Throws core::Failure with a French reason when the target is empty
    // or the file cannot be written.
    void save(const QString& linkFile) const;

    // The text of the entry.
    QString entry(const QString& name) const;
};

} // namespace sys
