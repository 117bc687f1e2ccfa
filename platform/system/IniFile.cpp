/*
 * Reads and changes INI files while keeping their comments, order and encoding. Nothing but the
 * path is held between calls: each one loads the file again and so sees changes made by other
 * programs. Loading turns the bytes into lines and notes how they were written; a search then
 * finds the section and key by line number. Writing changes or inserts lines in that list and
 * saves the whole file in the noted form. Names are compared without regard to case or surrounding
 * spaces.
 */
#include "platform/system/IniFile.h"

#include "platform/core/Failure.h"
#include "platform/core/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace sys
{
namespace
{

// The lines and what is needed to write them back in the same form. The defaults are what a file
// that does not exist yet will get.
struct Content {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool utf8 = true;
    bool finalEol = true;
};

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeText(const QByteArray& bytes, bool* utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    *utf8 = !decoder.hasError();
    if (!*utf8)
        return core::fromWin1252(bytes);
    // A byte order mark left in front of the first line would hide its "[" from sectionOf().
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

[[noreturn]] void fail(const QString& text)
{
    throw core::Failure(text);
}

// Reads the file; a missing file gives no lines.
Content load(const QString& path)
{
    Content content;
    QFile file(path);
    if (!file.exists())
        return content;
    if (!QFileInfo(path).isFile())
        fail(QStringLiteral("%1 n'est pas un fichier").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 : lecture impossible (%2)").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    const QString text = decodeText(bytes, &content.utf8);
    // One "\r\n" is enough for the whole file to be written back with "\r\n", even if its line
    // ends were mixed.
    if (text.contains(QLatin1String("\r\n")))
        content.eol = QStringLiteral("\r\n");
    QString normalised = text;
    // The pairs go first; replacing "\r" alone beforehand would turn each "\r\n" into two line
    // breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    content.finalEol = normalised.isEmpty() || normalised.endsWith(QLatin1Char('\n'));
    // The last line break is removed so that split() adds no empty line: "a\nb\n" gives two lines,
    // as "a\nb" does, and finalEol keeps the difference.
    if (normalised.endsWith(QLatin1Char('\n')))
        normalised.chop(1);
    // An empty file gives no lines, but a file holding just a line break gives one blank line.
    if (!normalised.isEmpty() || !bytes.isEmpty())
        content.lines = normalised.split(QLatin1Char('\n'));
    return content;
}

// The section name of a "[name]" line, or nullopt.
std::optional<QString> sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    // Text after the "]" is ignored: "[ Base ] x" gives "Base".
    return t.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The position of the key's line in the first section of that name, the index of the
// section's header line and the index after its last entry.
struct Place {
    qsizetype header = -1;
    qsizetype key = -1;
    qsizetype end = -1;
};

Place locate(const QStringList& lines, const QString& section, const QString& key)
{
    Place place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> s = sectionOf(lines[i]);
        if (place.header < 0) {
            if (s && sameName(*s, section)) {
                place.header = i;
                place.end = i + 1;
            }
            continue;
        }
        // The next header of any name ends the search, so a second section with the same name is
        // not looked at.
        if (s)
            break;
        const QString t = lines[i].trimmed();
        if (t.isEmpty())
            continue;
        // Moves past entries and comments but not past blank lines. In "[A]", "x=1", "", "[B]" the
        // end is 2, so a new key goes right after "x=1" and the blank line still separates the
        // sections.
        place.end = i + 1;
        if (t.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // When a key appears twice, the first one counts.
        if (place.key < 0 && eq >= 0 && sameName(t.left(eq), key))
            place.key = i;
    }
    return place;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // One pair of like quotes is removed, and the spaces inside it stay. A lone quote is too short
    // to be a pair and is kept.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool hasBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const Content content = load(path_);
    const Place place = locate(content.lines, section, key);
    if (place.key < 0)
        return fallback;
    const QString line = content.lines[place.key];
    // Cut at the first "=", so any later one belongs to the value. A key with nothing after it
    // gives an empty text, not the fallback.
    return unquoted(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

namespace
{

void addOnce(QStringList& names, const QString& name)
{
    for (const QString& n : std::as_const(names))
        if (sameName(n, name))
            return;
    // The spelling and the position of the first occurrence are kept.
    names << name;
}

} // namespace

QStringList IniFile::sections() const
{
    const Content content = load(path_);
    QStringList names;
    for (const QString& line : std::as_const(content.lines))
        if (const std::optional<QString> s = sectionOf(line))
            addOnce(names, *s);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    const Content content = load(path_);
    // Called only for the bounds of the section; the key position it finds is not used.
    const Place place = locate(content.lines, section, QString());
    QStringList names;
    if (place.header < 0)
        return names;
    for (qsizetype i = place.header + 1; i < place.end; ++i) {
        const QString t = content.lines[i].trimmed();
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || eq <= 0)
            continue;
        addOnce(names, t.left(eq).trimmed());
    }
    return names;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        fail(QStringLiteral("nom de section ou de clé vide"));
    // These characters would be read back differently: a "=" would end the key early, a "]" the
    // section name, and a line break would start a new line. The check comes before the file is
    // touched.
    if (hasBreak(section) || hasBreak(key) || hasBreak(value) || key.contains(QLatin1Char('='))
        || section.contains(QLatin1Char(']')))
        fail(QStringLiteral("caractère interdit dans un fichier INI"));
    Content content = load(path_);

    const Place place = locate(content.lines, section, key);
    if (place.key >= 0) {
        const QString old = content.lines[place.key];
        // The key keeps the spelling it has in the file, though the spaces around it are dropped.
        const QString name = old.left(old.indexOf(QLatin1Char('='))).trimmed();
        content.lines[place.key] = name + QLatin1Char('=') + value;
    } else if (place.header >= 0) {
        content.lines.insert(place.end, key.trimmed() + QLatin1Char('=') + value);
    } else {
        content.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        content.lines.append(key.trimmed() + QLatin1Char('=') + value);
    }

    QString text = content.lines.join(content.eol);
    // A missing final line break stays missing when an existing section changes, but a newly added
    // section always ends with one.
    if (content.finalEol || place.header < 0)
        text += content.eol;
    QByteArray bytes;
    if (content.utf8) {
        bytes = text.toUtf8();
    } else {
        // The file stays in Windows-1252. A character that this encoding lacks stops the change
        // here, before the file is opened for writing.
        const std::optional<QByteArray> encoded = core::toWin1252(text);
        if (!encoded)
            fail(QStringLiteral("%1 : caractère impossible à écrire dans ce fichier").arg(path_));
        bytes = *encoded;
    }
    // The new content replaces the file at commit(), so an earlier failure normally leaves the old
    // settings in place.
    QSaveFile file(path_);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("%1 : écriture impossible (%2)").arg(path_, file.errorString()));
}

} // namespace sys
