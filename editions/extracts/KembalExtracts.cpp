/*
 * Runs three fixed queries into memory and turns the held rows into text files. One table gives
 * each file its name, SQL and columns; readKembalExtracts stores one value per column in each row,
 * and extractBytes counts on that same order when it formats them. Writing needs no transaction,
 * so it can happen after the read has ended.
 */
#include "editions/extracts/KembalExtracts.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

#include "platform/core/Win1252.h"
#include "platform/db/Query.h"

namespace stock
{
namespace
{

// Rows are fetched by field name, so a name in `columns` must be among those `sql` selects.
struct Extract {
    const char* fileName;
    const char* sql;
    std::vector<ExtractColumn> columns;
};

ExtractColumn column(const char* caption, const char* field, ExtractKind kind)
{
    return { QString::fromUtf8(caption), QString::fromLatin1(field), kind };
}

std::vector<Extract> extracts()
{
    using K = ExtractKind;
    // The SQL sets the order of the lines, the column list the order of the values. The join drops
    // an article whose UNI_ID has no UNITE row. Movements and headcounts are limited to activity
    // 1, and headcounts to type 'J' as well.
    return {
        { "KEMBAL_articles.txt",
            "select a.art_id, a.art_code, a.art_libelle, u.uni_libelle, a.art_pmp "
            "from article a, unite u where u.uni_id=a.uni_id "
            "order by art_libelle collate PXW_INTL",
            { column("N°ARTICLE", "ART_ID", K::Integer),
                column("CODE ARTICLE", "ART_CODE", K::Text),
                column("LIBELLE ARTICLE", "ART_LIBELLE", K::Text),
                column("UNITE MESURE", "UNI_LIBELLE", K::Text),
                column("PMP", "ART_PMP", K::Number) } },
        { "KEMBAL_mouvements.txt",
            "select mvt_id, mvt_date, art_id, mvt_type, mvt_quantite, mvt_pu "
            "from mouvement where ACT_ID =1 order by mvt_id",
            { column("N°MVT", "MVT_ID", K::Integer), column("DATE MVT", "MVT_DATE", K::Date),
                column("N°ARTICLE", "ART_ID", K::Integer), column("TYPE MVT", "MVT_TYPE", K::Text),
                column("QTE MVT", "MVT_QUANTITE", K::Number),
                column("PU HT", "MVT_PU", K::Number) } },
        { "KEMBAL_effectifs.txt",
            "select cat_code, eff_date, eff_nbrmidi, eff_nbrsoir from effectif "
            "where act_id = 1 and eff_type = 'J' order by eff_date, cat_code",
            { column("Code CAT", "CAT_CODE", K::Integer), column("DATE ENREG", "EFF_DATE", K::Date),
                column("EFF REEL MIDI", "EFF_NBRMIDI", K::Integer),
                column("EFF REEL SOIR", "EFF_NBRSOIR", K::Integer) } },
    };
}

} // namespace

std::vector<ExtractFile> readKembalExtracts(db::Transaction& transaction)
{
    std::vector<ExtractFile> files;
    for (const Extract& e : extracts()) {
        ExtractFile f { QString::fromLatin1(e.fileName), e.columns, {} };
        db::Query q(transaction, QString::fromLatin1(e.sql), QStringLiteral("ibqry") + f.fileName);
        // A query without rows still yields its file, which then holds just the caption line.
        for (q.open(); !q.eof(); q.next()) {
            std::vector<db::Value> row;
            for (const ExtractColumn& c : f.columns)
                row.push_back(q.field(c.field));
            f.rows.push_back(std::move(row));
        }
        q.close();
        files.push_back(std::move(f));
    }
    return files;
}

QString extractField(const db::Value& value, ExtractKind kind, const QLocale& locale)
{
    // A null leaves here before any conversion, whatever its kind.
    if (value.isNull())
        return {};
    switch (kind) {
    case ExtractKind::Integer:
        return QString::number(value.toInt64());
    case ExtractKind::Number: {
        // QString::number ignores the locale and puts in no group separators, so the one point is
        // the decimal: 1234567.891 gives "1234567.89", then "1234567,89" in French. A small
        // negative such as -0.001 rounds to "-0.00"; its sign is dropped before the point is
        // replaced, as the comparison expects a point.
        QString text = QString::number(value.toDouble(), 'f', 2);
        if (text == QLatin1String("-0.00"))
            text = QStringLiteral("0.00");
        return text.replace(QLatin1Char('.'), locale.decimalPoint());
    }
    case ExtractKind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ExtractKind::Text:
        return value.toString();
    }
    return {};
}

QByteArray extractBytes(const ExtractFile& file, const QLocale& locale)
{
    QStringList lines;
    QStringList captions;
    for (const ExtractColumn& c : file.columns)
        captions << c.caption;
    lines << captions.join(QLatin1Char(';'));
    for (const std::vector<db::Value>& row : file.rows) {
        QStringList fields;
        // The index is unchecked: a row must hold at least as many values as there are columns.
        for (size_t i = 0; i < file.columns.size(); ++i)
            fields << extractField(row[i], file.columns[i].kind, locale);
        lines << fields.join(QLatin1Char(';'));
    }
    // The text is converted as a whole, so a single character without a byte rejects the entire
    // file. The CR LF added here ends the last line.
    const std::optional<QByteArray> bytes
        = core::toWin1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!bytes)
        throw std::runtime_error("text without a Windows-1252 byte");
    return *bytes;
}

void writeKembalExtracts(
    const QString& folder, const std::vector<ExtractFile>& files, const QLocale& locale)
{
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw std::runtime_error("folder cannot be made");
    for (const ExtractFile& f : files) {
        // QSaveFile replaces the target only at commit, so a throw from extractBytes or a failed
        // write leaves an earlier file of that name as it was.
        QSaveFile out(dir.filePath(f.fileName));
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("file cannot be made");
        const QByteArray bytes = extractBytes(f, locale);
        if (out.write(bytes) != bytes.size() || !out.commit())
            throw std::runtime_error("file cannot be written");
    }
}

} // namespace stock
