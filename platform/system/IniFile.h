#pragma once
#include <QString>
#include <QStringList>

namespace sys
{

// An INI file read and written as Windows' profile functions do: section and key names
// compare without regard to case and around their blanks, a value loses its blanks and one
// pair of enclosing quotes, lines starting with ";" are comments, and the first of two equal
// sections or keys is the one used. A write changes one line (or adds the key, or the
// section and the key) and keeps every other line, the line ends and the encoding (UTF-8, or
// Windows-1252 for a file that is not UTF-8). A relative path is taken from the current
// folder. A failure throws core::Failure with a French reason.
class IniFile
{
public:
    explicit IniFile(QString path);

    // The value, or `fallback` when the file, the section or the key is absent; fails when
    // the file exists and cannot be read.
    QString value(const QString& section, const QString& key, const QString& fallback) const;

    // The names of the sections, or of the keys of a section (the first section of that
    // name), in the order of the file, each once whatever its case; empty for a missing
    // file or section. Fails when the file cannot be read.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writes the value, creating the file, the section or the key as needed. Fails when the
    // file cannot be read or written, or when a name is empty or a name or the value holds a
    // line break (it would change the file's other entries).
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

} // namespace sys
