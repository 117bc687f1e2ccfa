#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace deploy
{

// A description file of the installation tools (the catalogue, an application's INF, the
// parameter file): sections of lines, each line either a value line "Key=value" or a line
// of fields "Key: value; Other: value". Section names and keys compare folded (upper case
// without accents). The section "Variables" defines, by lines "Nom: X; Valeur: Y", the
// replacement of "{X}" everywhere else in the file; a value may use the variables of the
// lines above it; a reference is the name between braces, the name holding no brace.
// Replaced text is not searched again, and a file whose variables would make a line longer
// than 64 KiB, or the whole text many times longer than the file, is refused: reading takes
// a time in proportion to the file's size.
//
// A line before the first section that is neither blank nor a comment (";" in the first
// column) refuses the file. A file that cannot be read or is refused throws core::Failure
// with the French text that says why, and leaves the reader without sections.
class InfFile
{
public:
    void load(const QString& path);
    // The same from the file's bytes: UTF-8, else Windows-1252.
    void loadBytes(const QByteArray& bytes, const QString& name);
    // The same from the file's text (its name for the messages).
    void loadText(const QString& text, const QString& name);

    QStringList sections() const; // folded, sorted
    bool selectSection(const QString& name);
    int lineCount() const;
    QStringList lines() const;
    // The first value line of the key in the current section; `fallback` when absent or
    // blank.
    QString value(const QString& key, const QString& fallback = {}) const;
    // The field of a line of the current section; `fallback` when absent or blank.
    QString field(int line, const QString& key, const QString& fallback = {}) const;

    // A field of a line given as text.
    static QString fieldOf(const QString& line, const QString& key, const QString& fallback = {});

private:
    void expandVariables(const QString& name, qsizetype textSize);

    std::map<QString, QStringList> sections_;
    const QStringList* current_ = nullptr;
};

// Upper case without accents, as the tools compare names.
QString foldedName(const QString& text);

} // namespace deploy
