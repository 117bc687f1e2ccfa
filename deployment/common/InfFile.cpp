#include "deployment/common/InfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/Failure.h"
#include "platform/core/Win1252.h"

namespace deploy
{

namespace
{

QChar foldedChar(QChar c)
{
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    if (!d.isEmpty() && d.front().category() != QChar::Mark_NonSpacing)
        c = d.front();
    return c.toUpper();
}

} // namespace

QString foldedName(const QString& text)
{
    // Character for character, so that a place in the folded text is the same place in
    // the text itself. The first 256 characters, those of nearly every file, are folded
    // once for all.
    static const auto latin1 = [] {
        std::array<QChar, 256> table;
        for (char16_t c = 0; c < 256; ++c)
            table[c] = foldedChar(QChar(c));
        return table;
    }();
    QString out = text;
    for (QChar& c : out)
        c = c.unicode() < 256 ? latin1[c.unicode()] : foldedChar(c);
    return out;
}

void InfFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        sections_.clear();
        current_ = nullptr;
        throw core::Failure(
            QStringLiteral("%1 : lecture impossible (%2)").arg(path, f.errorString()));
    }
    loadBytes(f.readAll(), path);
}

void InfFile::loadBytes(const QByteArray& bytes, const QString& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = core::fromWin1252(bytes);
    loadText(text, name);
}

void InfFile::loadText(const QString& text, const QString& name)
{
    current_ = nullptr;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalised.startsWith(QChar(0xFEFF)))
        normalised.remove(0, 1);
    QStringList* filling = nullptr;
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.size() >= 2 && line.startsWith(QLatin1Char('['))
            && line.endsWith(QLatin1Char(']'))) {
            filling = &sections_[foldedName(line.mid(1, line.size() - 2))];
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (!filling) {
            sections_.clear();
            throw core::Failure(QStringLiteral("Fichier %1 corrompu").arg(name));
        }
        filling->append(line);
    }
    expandVariables(name, normalised.size());
}

namespace
{

// The longest line (or variable value) that the variables may make: beyond it the file is
// refused rather than let grow (values that repeat each other double at every line).
constexpr qsizetype LongestExpansion = 64 * 1024;
// All the lines and values the variables make together may be this many times as long as
// the file, and ExpansionAllowance more: a file of values that repeat each other line after
// line is refused, and reading stays in proportion to the file.
constexpr qsizetype ExpansionFactor = 4;
constexpr qsizetype ExpansionAllowance = 1024 * 1024;

} // namespace

void InfFile::expandVariables(const QString& name, qsizetype textSize)
{
    const auto vars = sections_.find(QStringLiteral("VARIABLES"));
    if (vars == sections_.end())
        return;
    // Each name's first definition gives its value: the value written on that line, in which
    // the references to the variables defined on earlier lines are replaced by theirs. A
    // reference is a name between braces, the name holding no brace. It is replaced once:
    // the text put in its place is not searched again, so a file that refers to itself stays
    // as long as it is written.
    struct Variable {
        qsizetype line;
        QString value;
    };
    std::map<QString, Variable> defined; // folded name
    qsizetype budget = ExpansionAllowance + ExpansionFactor * textSize;
    const auto expand = [&](const QString& text, qsizetype ownLine, qsizetype before,
                            QString* out) {
        const QString f = foldedName(text); // once per line: positions are the same
        // A line written long stays as it is; the variables may not make it longer.
        const qsizetype longest = std::max(LongestExpansion, text.size());
        out->clear();
        qsizetype copied = 0;
        // Each "}" closes at most the last "{" before it and after the "}" before it: every
        // character is looked at a bounded number of times.
        for (qsizetype from = 0;;) {
            const qsizetype close = f.indexOf(QLatin1Char('}'), from);
            if (close < 0)
                break;
            const qsizetype start = from;
            from = close + 1;
            const qsizetype inside = QStringView(f).mid(start, close - start).lastIndexOf(u'{');
            if (inside < 0)
                continue;
            const qsizetype open = start + inside;
            const auto it = defined.find(f.mid(open + 1, close - open - 1));
            if (it == defined.end() || it->second.line == ownLine || it->second.line >= before)
                continue;
            out->append(QStringView(text).mid(copied, open - copied));
            out->append(it->second.value);
            copied = close + 1;
            if (out->size() > longest)
                return false;
        }
        out->append(QStringView(text).mid(copied));
        budget -= out->size();
        return out->size() <= longest && budget >= 0;
    };
    const auto refusal = [&] {
        sections_.clear();
        return core::Failure(
            QStringLiteral("Fichier %1 refusé : ses variables y donnent un texte trop long")
                .arg(name));
    };
    QString expanded;
    for (qsizetype v = 0; v < vars->second.size(); ++v) {
        const QString& definition = vars->second.at(v);
        const QString key = foldedName(fieldOf(definition, QStringLiteral("Nom")));
        if (key.isEmpty() || defined.count(key))
            continue;
        if (!expand(fieldOf(definition, QStringLiteral("Valeur")), -1, v, &expanded))
            throw refusal();
        defined[key] = Variable { v, expanded };
    }
    const auto limit = std::numeric_limits<qsizetype>::max();
    for (auto& [section, lines] : sections_)
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!expand(lines.at(i), &lines == &vars->second ? i : -1, limit, &expanded))
                throw refusal();
            lines[i] = expanded;
        }
}

QStringList InfFile::sections() const
{
    QStringList names;
    for (const auto& [name, lines] : sections_)
        names << name;
    return names;
}

bool InfFile::selectSection(const QString& name)
{
    const auto it = sections_.find(foldedName(name));
    current_ = it == sections_.end() ? nullptr : &it->second;
    return current_ != nullptr;
}

int InfFile::lineCount() const
{
    return current_ ? int(current_->size()) : 0;
}

QStringList InfFile::lines() const
{
    return current_ ? *current_ : QStringList();
}

QString InfFile::value(const QString& key, const QString& fallback) const
{
    if (!current_)
        return fallback;
    const QString prefix = foldedName(key) + QLatin1Char('=');
    for (const QString& line : *current_)
        if (foldedName(line.left(prefix.size())) == prefix) {
            const QString v = line.mid(prefix.size()).trimmed();
            return v.isEmpty() ? fallback : v;
        }
    return fallback;
}

QString InfFile::fieldOf(const QString& line, const QString& key, const QString& fallback)
{
    const QString tag = foldedName(key) + QLatin1Char(':');
    const qsizetype at = foldedName(line).indexOf(tag);
    if (at < 0)
        return fallback;
    QString v = line.mid(at + tag.size());
    const qsizetype end = v.indexOf(QLatin1Char(';'));
    if (end >= 0)
        v.truncate(end);
    v = v.trimmed();
    return v.isEmpty() ? fallback : v;
}

QString InfFile::field(int line, const QString& key, const QString& fallback) const
{
    if (!current_ || line < 0 || line >= current_->size())
        return fallback;
    return fieldOf(current_->at(line), key, fallback);
}

} // namespace deploy
