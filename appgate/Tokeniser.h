#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace appgate
{

// Blanks and control characters removed from both ends.
QString trimControls(const QString& text);

// Prepares the lines of a script, from the last to the first: a line is trimmed; an empty
// line, a line of one character and a comment ("//") are removed; the others are
// upper-cased outside double quotes (a double quote switches between outside and inside).
void cleanScript(QStringList& lines);

// A word of a script read as a number: decimal digits only, within 32 bits.
std::optional<qint32> wordToInteger(const QString& word);

// A text read as a number as STRTOINT and version fields read it: leading blanks, an
// optional sign, then decimal digits only, within 32 bits.
std::optional<qint32> textToInteger(const QString& text);

// Reads the tokens of one script line.
//  - Blanks before a token are skipped; a blank ends a token (a tab is an ordinary character).
//  - Each of  " ( ) , $ : + -  is a token by itself, and ends a token already begun.
//  - A run of = > < is one operator token; a run of other characters is one word.
//  - At the end of the line the token read so far is returned, perhaps empty.
class Tokeniser
{
public:
    explicit Tokeniser(QString line)
        : line_(std::move(line))
    {
    }

    QString next();
    // The next token, left unread.
    QString peek() const;
    // Just after an opening double quote: the text up to the next double quote, which is
    // read too; nullopt when the line holds no further double quote.
    std::optional<QString> readString();

    const QString& line() const { return line_; }

private:
    // Shared with the script and with the copies peek() makes: only read, through at(),
    // never through the operator[] that would copy it.
    QString line_;
    qsizetype pos_ = 0;
};

} // namespace appgate
