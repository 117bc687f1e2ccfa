/*
 * Prepares script lines, cuts them into tokens and reads decimal numbers. A Tokeniser keeps a line
 * and a position that next() and readString() move forward. A quoted text takes both: next()
 * returns the opening quote as a token, then readString() must follow at once, or the text would
 * be split like code. wordToInteger() and textToInteger() share one digit reader, but only the
 * second accepts leading blanks and a sign.
 */
#include "appgate/Tokeniser.h"

namespace appgate
{
namespace
{

bool isSingle(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '(':
    case ')':
    case ',':
    case '$':
    case ':':
    case '+':
    case '-':
        return true;
    default:
        return false;
    }
}

bool isOperator(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('>') || c == QLatin1Char('<');
}

std::optional<qint32> digitsToInteger(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Tested at each digit, so a long text cannot overflow the 64 bits. 2147483648 itself
        // passes here because with a minus sign it is the lowest 32-bit number; without one, the
        // range test below refuses it.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(value);
}

} // namespace

QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

void cleanScript(QStringList& lines)
{
    // Going backwards keeps the indexes of the lines still to visit valid after removeAt().
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString line = trimControls(lines[i]);
        if (line.size() < 2 || line.startsWith(QLatin1String("//"))) {
            lines.removeAt(i);
            continue;
        }
        bool inside = false;
        for (QChar& c : line) {
            if (c == QLatin1Char('"'))
                inside = !inside;
            else if (!inside)
                c = c.toUpper();
        }
        lines[i] = line;
    }
}

std::optional<qint32> wordToInteger(const QString& word)
{
    return digitsToInteger(word, false);
}

std::optional<qint32> textToInteger(const QString& text)
{
    QStringView rest(text);
    while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
        rest = rest.mid(1);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    return digitsToInteger(rest, negative);
}

QString Tokeniser::next()
{
    const qsizetype size = line_.size();
    while (pos_ < size && line_.at(pos_) == QLatin1Char(' '))
        ++pos_;
    if (pos_ >= size)
        return {};
    const QChar first = line_.at(pos_);
    if (isSingle(first)) {
        ++pos_;
        return QString(first);
    }
    const bool op = isOperator(first);
    const qsizetype start = pos_;
    while (pos_ < size) {
        const QChar c = line_.at(pos_);
        // Words and operators end each other without a blank: "A>=1" gives "A", ">=" and "1".
        if (c == QLatin1Char(' ') || isSingle(c) || isOperator(c) != op)
            break;
        ++pos_;
    }
    return line_.mid(start, pos_ - start);
}

QString Tokeniser::peek() const
{
    Tokeniser copy(*this);
    return copy.next();
}

std::optional<QString> Tokeniser::readString()
{
    const qsizetype close = line_.indexOf(QLatin1Char('"'), pos_);
    // The position is left where it was when no closing quote is found.
    if (close < 0)
        return std::nullopt;
    QString text = line_.mid(pos_, close - pos_);
    pos_ = close + 1;
    return text;
}

} // namespace appgate
