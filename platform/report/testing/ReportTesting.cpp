#include "platform/report/testing/ReportTesting.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRawFont>

#include "platform/report/Document.h"
#include "platform/testing/Paths.h"

using report::Document;
using report::Element;
using report::Page;

namespace report_testing
{

QStringList texts(const Document& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[size_t(p)];
        for (const Element& e : page.elements)
            if (e.kind == Element::Kind::Text)
                out << QStringLiteral("%1/%2 %3 %4: %5")
                           .arg(p + 1)
                           .arg(page.number)
                           .arg(doc.bandOf(e), doc.itemOf(e), doc.textOf(e).toString());
    }
    return out;
}

QStringList textsWiderThanTheirBox(const Document& doc, const QString& band)
{
    QStringList out;
    for (const Page& page : doc.pages)
        for (const Element& e : page.elements) {
            if (e.kind != Element::Kind::Text || e.wordWrap || doc.textOf(e).isEmpty()
                || doc.bandOf(e) != band)
                continue;
            const report::Font& f = doc.fonts[size_t(e.font)];
            QFont font(report::resolvedFamily(f.family));
            font.setBold(f.bold);
            font.setItalic(f.italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            QRawFont raw = QRawFont::fromFont(font);
            raw.setPixelSize(f.size); // a pixel per point
            double points = 0;
            for (const QPointF& a :
                raw.advancesForGlyphIndexes(raw.glyphIndexesForString(doc.textOf(e).toString())))
                points += a.x();
            const double mm = points * 25.4 / 72.0;
            if (mm > e.rect.width + 0.05)
                out << QStringLiteral("%1 « %2 » : %3 mm pour %4 mm")
                           .arg(doc.itemOf(e), doc.textOf(e).toString())
                           .arg(mm, 0, 'f', 1)
                           .arg(e.rect.width, 0, 'f', 1);
        }
    return out;
}

QStringList only(const QStringList& lines, const QStringList& items)
{
    QStringList out;
    for (const QString& l : lines) {
        const QString item = l.section(QLatin1Char(' '), 2, 2).chopped(1);
        if (items.contains(item))
            out << l;
    }
    return out;
}

QString compareWithReference(
    const QString& directory, const QString& fileName, const QString& actual)
{
    const QString path = QDir(testing_paths::inSource(directory)).filePath(fileName);
    if (qEnvironmentVariableIntValue("REPORT_UPDATE_REFERENCES") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write the reference ") + path;
        out.write(actual.toUtf8());
        return {};
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        const QString actualPath = QDir::temp().filePath(fileName + QStringLiteral(".actual"));
        QFile out(actualPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual.toUtf8());
        return QStringLiteral("the reference %1 is missing (this run's rendering: %2; "
                              "REPORT_UPDATE_REFERENCES=1 writes it on purpose)")
            .arg(path, actualPath);
    }
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual)
        return {};
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        if (el != al)
            return QStringLiteral("%1 differs at line %2:\n  expected: %3\n  actual:   %4")
                .arg(fileName)
                .arg(i + 1)
                .arg(el, al);
    }
    return fileName + QStringLiteral(" differs");
}

QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    QStringList pages = text.split(QChar(0x0C));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace report_testing
