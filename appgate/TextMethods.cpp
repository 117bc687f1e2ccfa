// The built-in methods on texts and numbers.
#include "appgate/MethodCall.h"

#include "platform/core/Win1252.h"
#include "platform/system/Version.h"

#include <QList>

#include <vector>

namespace appgate
{

namespace
{

bool isDelimiter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The drive of a path: "C:" for "C:\dir", "\\server\share" (or "//server/share") for a path
// on a share, nothing otherwise.
QString extractFileDrive(const QString& path)
{
    const qsizetype n = path.size();
    if (n >= 2 && path[1] == QLatin1Char(':'))
        return path.left(2);
    if (n >= 2 && isDelimiter(path[0]) && isDelimiter(path[1])) {
        int separators = 0;
        // For "\\server\share\dir" the count starts at the "s" of "server", meets the first
        // separator at 9 and the second at 15, where it stops; stepping back to 14 leaves
        // "\\server\share".
        qsizetype i = 3; // 1-based, as the path is counted below
        while (i < n && separators < 2) {
            if (isDelimiter(path[i - 1]))
                ++separators;
            if (separators < 2)
                ++i;
        }
        // A path of just two separators starts with i = 3 and n = 2: the first test keeps the
        // index inside the text.
        if (i <= n && isDelimiter(path[i - 1]))
            --i;
        return path.left(i);
    }
    return {};
}

// Keeps all up to and including the last separator or colon: "C:\dir\a.txt" gives "C:\dir\",
// "C:a.txt" gives "C:", and a bare file name gives an empty text.
QString extractFilePath(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isDelimiter(path[i]) || path[i] == QLatin1Char(':'))
            return path.left(i + 1);
    return {};
}

// Versions compared field by field over four dotted fields; a missing field or one that is
// not a number counts 0. Only those four are read, however many the texts hold.
qint32 compareVersions(const QString& first, const QString& second)
{
    constexpr int kFields = 4;
    const auto fields = [](const QString& version) {
        QList<qint64> numbers;
        // `from` may equal the size, so that an empty field at the end still counts: "1.2." gives
        // 1, 2 and 0. The list may hold fewer than four numbers.
        for (qsizetype from = 0; numbers.size() < kFields && from <= version.size();) {
            qsizetype dot = version.indexOf(QLatin1Char('.'), from);
            if (dot < 0)
                dot = version.size();
            numbers.append(textToInteger(version.mid(from, dot - from)).value_or(0));
            from = dot + 1;
        }
        return numbers;
    };
    return sys::compareVersionFields(fields(first), fields(second), kFields);
}

// The first place of `needle` in `hay` from 0, or -1, in time linear in their lengths
// whatever they hold (Knuth, Morris and Pratt).
qsizetype find(QStringView hay, QStringView needle)
{
    const qsizetype m = needle.size();
    if (m == 0 || m > hay.size())
        return m == 0 ? 0 : -1;
    // border[i]: the length of the longest proper prefix of needle[0..i] that ends it too.
    std::vector<qsizetype> border(std::size_t(m), 0);
    // For "ABAB" the borders are 0, 0, 1, 2: the whole needle starts and ends with "AB".
    for (qsizetype i = 1, k = 0; i < m; ++i) {
        while (k > 0 && needle[i] != needle[k])
            k = border[std::size_t(k - 1)];
        if (needle[i] == needle[k])
            ++k;
        border[std::size_t(i)] = k;
    }
    for (qsizetype i = 0, k = 0; i < hay.size(); ++i) {
        // A mismatch shortens the match and never moves back in `hay`. Seeking "ABAC" in "ABABAC",
        // the second "B" cuts k from 3 to 1, then matches again; k reaches 4 at i = 5, which gives
        // place 2.
        while (k > 0 && hay[i] != needle[k])
            k = border[std::size_t(k - 1)];
        if (hay[i] == needle[k])
            ++k;
        if (k == m)
            return i - m + 1;
    }
    return -1;
}

} // namespace

// Runs one text or number method, reading its arguments in the order the script writes them.
// Positions in a text count from 1 for the script and from 0 in the code.
Value Interpreter::textMethod(int number, Call& call)
{
    switch (Method(number)) {
    case Method::Concat: {
        const QString a = call.text();
        const QString b = call.text();
        call.end();
        checkLength(a.size() + b.size());
        return text(a + b);
    }
    case Method::SubStr: {
        const QString s = call.text();
        const qint32 start = call.number();
        // Checked before the length is read, so a wrong start is reported first when both are
        // wrong.
        if (start <= 0)
            fail("Position de départ incorrecte (%1)");
        const qint32 length = call.number();
        if (length <= 0)
            fail("Longueur incorrecte (%1)");
        call.end();
        // A length beyond the end is cut and a start beyond it gives an empty text: "ABCDE" from 4
        // over 10 characters gives "DE".
        return text(s.mid(start - 1, length));
    }
    case Method::Upper: {
        const QString s = call.text();
        call.end();
        return text(upper(s));
    }
    case Method::Pos: {
        const QString needle = call.text();
        const QString hay = call.text();
        call.end();
        // Adding 1 turns the -1 of "not found" into 0 and a match at the very start into 1. An
        // empty needle is answered apart, because find() places it at 0, which would read as a
        // match at 1.
        return Value::integer(needle.isEmpty() ? 0 : qint32(find(hay, needle) + 1));
    }
    case Method::Length: {
        const QString s = call.text();
        call.end();
        return Value::integer(qint32(s.size()));
    }
    case Method::Trim: {
        const QString s = call.text();
        call.end();
        return text(trimControls(s));
    }
    case Method::Left:
    case Method::Right: {
        const QString s = call.text();
        const qint32 n = call.number();
        call.end();
        if (n <= 0)
            fail("Nombre de caractères incorrect (%1)");
        // A count above the length gives the whole text.
        return text(Method(number) == Method::Left ? s.left(n) : s.right(n));
    }
    case Method::Replicate: {
        const QString s = call.text();
        const qint32 n = call.number();
        call.end();
        if (s.isEmpty())
            fail("Erreur de syntaxe : vous devez passer au moins un caractère (%1)");
        if (n <= 0)
            fail("Nombre de caractères incorrect (%1)");
        checkLength(n);
        // Only the first character is repeated: "AB" with 3 gives "AAA".
        return text(QString(n, s[0]));
    }
    case Method::ExtractFilePath: {
        const QString s = call.text();
        call.end();
        return text(extractFilePath(s));
    }
    case Method::IntToStr: {
        const qint32 n = call.number();
        call.end();
        return text(QString::number(n));
    }
    case Method::StrToInt: {
        const QString s = call.text();
        call.end();
        const std::optional<qint32> n = textToInteger(s);
        // The message quotes the faulty text, so a secret argument is replaced by stars.
        if (!n)
            throw ScriptError { QStringLiteral("'%1' n'est pas une valeur entière correcte")
                                    .arg(call.secret() ? QStringLiteral("****") : s) };
        return Value::integer(*n);
    }
    case Method::Sub:
    case Method::Add: {
        call.separator = QStringLiteral(", ");
        const qint32 a = call.number();
        const qint32 b = call.number();
        call.end();
        // Computed in 64 bits, where two 32-bit numbers cannot overflow, so checkedSum() receives
        // the exact result.
        return Value::integer(
            checkedSum(Method(number) == Method::Add ? qint64(a) + b : qint64(a) - b));
    }
    case Method::Chr: {
        const qint32 code = call.number();
        call.end();
        if (code < 0 || code > 255)
            fail("Code de caractère incorrect (%1)");
        // The code is a Windows-1252 byte, not a Unicode number: 128 gives the euro sign.
        return text(core::fromWin1252(QByteArray(1, char(code))));
    }
    case Method::CompareVersion: {
        const QString a = call.text();
        const QString b = call.text();
        call.end();
        return Value::integer(compareVersions(a, b));
    }
    case Method::ExtractFileDrive: {
        const QString s = call.text();
        call.end();
        return text(extractFileDrive(s));
    }
    default:
        break;
    }
    fail("Commande inconnue (%1)");
}

} // namespace appgate
