// The help files under help/ against the source tree: every help context a window of a
// program opens has its place in that program's help file, and each file is a plain,
// well-formed UTF-8 page whose table of contents leads to every place.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <vector>

#include "platform/system/Help.h"
#include "platform/testing/Paths.h"

namespace
{

const QString kSourceDir = testing_paths::sourceDir();

// The help file of the windows of each source folder. A folder that sets a help context and
// is not listed here fails the test: a new program brings its help file and its line.
struct HelpFileOf {
    const char* folder;
    const char* file;
};
const HelpFileOf kHelpFiles[] = {
    { "stock/", "stock_alimentaire.html" },
    { "stockcore/", "stock_alimentaire.html" },
    { "purchasing/", "stock_alimentaire.html" },
    { "budget/", "stock_alimentaire.html" },
    { "editions/", "stock_alimentaire.html" },
    { "rights/startdesk/", "torvel_startdesk.html" },
    { "milkswitch/", "bascule_onilait.html" },
    { "rights/rightsdesk/", "torvel_rightsdesk.html" },
};

// Expressions that hand on a context written as a number elsewhere (found there).
const QSet<QString> kPassedOn
    = { QStringLiteral("table.helpContext"), QStringLiteral("family_.helpContext") };

// One place of the code that gives a window its help context.
struct ContextUse {
    int line = 0;
    QString expression;
    std::set<int> contexts; // empty: the expression holds no number
};

// Every `setHelpContext(…)`, `helpContext = …` and `showHelp(…)` with an argument in `text`.
// The numbers of the expression are its contexts; 0 (no context) is left out.
std::vector<ContextUse> contextUses(const QString& text)
{
    static const QRegularExpression use(QStringLiteral(
        R"((\bsetHelpContext\s*\(|\bshowHelp\s*\(|\bhelpContext\s*=(?!=))([^;]*);)"));
    static const QRegularExpression number(QStringLiteral(R"(\b\d+\b)"));
    std::vector<ContextUse> uses;
    for (auto it = use.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString expression = m.captured(2).trimmed();
        if (m.captured(1).endsWith(QLatin1Char('('))) {
            if (expression.endsWith(QLatin1Char(')')))
                expression.chop(1);
            expression = expression.trimmed();
            if (expression.isEmpty())
                continue; // showHelp(): the window's own context
        }
        ContextUse u;
        u.line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
        u.expression = expression;
        bool anyNumber = false;
        for (auto n = number.globalMatch(expression); n.hasNext();) {
            anyNumber = true;
            if (const int context = n.next().captured().toInt(); context > 0)
                u.contexts.insert(context);
        }
        if (anyNumber && u.contexts.empty())
            continue; // a default of 0: no context
        uses.push_back(u);
    }
    return uses;
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The top-level folders the build goes into, from the root CMakeLists.txt, less the
// platform (its kit hands on the windows' contexts).
QStringList builtFolders()
{
    static const QRegularExpression sub(QStringLiteral(R"(add_subdirectory\((\w+)\))"));
    QStringList folders;
    const QString root = readText(kSourceDir + QStringLiteral("/CMakeLists.txt"));
    for (auto it = sub.globalMatch(root); it.hasNext();) {
        const QString folder = it.next().captured(1);
        if (folder != QLatin1String("platform"))
            folders << folder;
    }
    return folders;
}

struct Finding {
    QString where; // folder/file.cpp:line
    ContextUse use;
};

// Every help context set by the programs' sources (tests left out), with where it is set.
std::vector<Finding> programContextUses()
{
    std::vector<Finding> found;
    const QDir source(kSourceDir);
    for (const QString& folder : builtFolders()) {
        QDirIterator it(source.filePath(folder), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = source.relativeFilePath(path);
            if (relative.contains(QLatin1String("/tests/")))
                continue;
            for (const ContextUse& u : contextUses(readText(path)))
                found.push_back({ relative + QLatin1Char(':') + QString::number(u.line), u });
        }
    }
    return found;
}

QString helpFileOf(const QString& relativePath)
{
    for (const HelpFileOf& h : kHelpFiles)
        if (relativePath.startsWith(QLatin1String(h.folder)))
            return QString::fromLatin1(h.file);
    return {};
}

QString helpPath(const QString& file)
{
    return kSourceDir + QStringLiteral("/help/") + file;
}

// What the help layer opens for `context`: the fragment of its address.
QString anchorOf(const QString& file, int context)
{
    return sys::Help::contextUrl(helpPath(file), context).fragment();
}

// What a help page holds, read as XML: the anchors and where its links lead.
struct Page {
    QString error;
    std::map<QString, QString> headings; // id of a heading → its text
    QStringList ids;
    QStringList links; // internal links, without '#'
    QStringList refused; // scripts, frames, event attributes, script addresses
    QString lang, charset, title;
};

Page readPage(const QString& path)
{
    Page page;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        page.error = QStringLiteral("cannot be read");
        return page;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        page.error = QStringLiteral("is not UTF-8");
        return page;
    }
    static const QSet<QString> forbidden = { QStringLiteral("script"), QStringLiteral("iframe"),
        QStringLiteral("object"), QStringLiteral("embed"), QStringLiteral("frame") };
    QXmlStreamReader xml(text);
    QString openHeading;
    QString headingText;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (forbidden.contains(name))
                page.refused << name;
            for (const QXmlStreamAttribute& a : attributes) {
                if (a.name().startsWith(QLatin1String("on"))
                    || a.value().contains(QLatin1String("javascript:"), Qt::CaseInsensitive))
                    page.refused << a.name().toString();
            }
            if (name == QLatin1String("html"))
                page.lang = attributes.value(QStringLiteral("lang")).toString();
            if (name == QLatin1String("meta") && attributes.hasAttribute(QStringLiteral("charset")))
                page.charset = attributes.value(QStringLiteral("charset")).toString().toLower();
            if (name == QLatin1String("title"))
                page.title = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            const QString id = attributes.value(QStringLiteral("id")).toString();
            if (!id.isEmpty()) {
                page.ids << id;
                if (name.size() == 2 && name.startsWith(QLatin1Char('h'))) {
                    openHeading = id;
                    headingText.clear();
                }
            }
            const QString href = attributes.value(QStringLiteral("href")).toString();
            if (href.startsWith(QLatin1Char('#')))
                page.links << href.mid(1);
        } else if (xml.isCharacters() && !openHeading.isEmpty()) {
            headingText += xml.text();
        } else if (xml.isEndElement() && !openHeading.isEmpty() && xml.name().size() == 2
            && xml.name().startsWith(QLatin1Char('h'))) {
            page.headings[openHeading] = headingText.simplified();
            openHeading.clear();
        }
    }
    if (xml.hasError())
        page.error = QStringLiteral("is not well formed, line %1: %2")
                         .arg(xml.lineNumber())
                         .arg(xml.errorString());
    return page;
}

TEST(HelpContexts, AreReadFromEveryWayTheCodeSetsThem)
{
    struct Case {
        const char* code;
        std::vector<std::set<int>> uses; // {} for an expression without a number
    };
    const Case cases[] = {
        { "setHelpContext(121);", { { 121 } } },
        { "setHelpContext(creationMode() ? 14 : 15);", { { 14, 15 } } },
        { "t.helpContext = percent ? 124 : 125;", { { 124, 125 } } },
        { "t.helpContext = 129;\nsetHelpContext(table.helpContext);", { { 129 }, {} } },
        { "forms::showHelp(110);", { { 110 } } },
        { "showHelp();\nint helpContext = 0;\nif (helpContext == 3) {}", {} },
        { "setHelpContext(contextOf(kind));", { {} } },
    };
    for (const Case& c : cases) {
        std::vector<std::set<int>> got;
        for (const ContextUse& u : contextUses(QString::fromLatin1(c.code)))
            got.push_back(u.contexts);
        EXPECT_EQ(got, c.uses) << c.code;
    }
    const std::vector<ContextUse> lines
        = contextUses(QStringLiteral("a;\nb;\n  setHelpContext(7);\n"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line, 3);
}

TEST(HelpFiles, EveryContextAWindowOpensHasItsPlaceInItsProgramsFile)
{
    std::map<QString, std::set<int>> contexts; // help file → contexts
    for (const Finding& f : programContextUses()) {
        const QString file = helpFileOf(f.where);
        if (file.isEmpty()) {
            ADD_FAILURE() << f.where.toStdString()
                          << ": a help context in a folder that has no help file";
            continue;
        }
        if (f.use.contexts.empty() && !kPassedOn.contains(f.use.expression)) {
            ADD_FAILURE() << f.where.toStdString() << ": the help context \""
                          << f.use.expression.toStdString()
                          << "\" cannot be read; write the context's number there";
            continue;
        }
        contexts[file].insert(f.use.contexts.begin(), f.use.contexts.end());
    }
    // Each program's windows were found (the scan reads the tree it should).
    for (const HelpFileOf& h : kHelpFiles)
        EXPECT_FALSE(contexts[QString::fromLatin1(h.file)].empty()) << h.folder;

    for (const auto& [file, numbers] : contexts) {
        const Page page = readPage(helpPath(file));
        ASSERT_TRUE(page.error.isEmpty()) << file.toStdString() << " " << page.error.toStdString();
        std::set<QString> expected;
        for (const int context : numbers) {
            const QString anchor = anchorOf(file, context);
            expected.insert(anchor);
            const auto heading = page.headings.find(anchor);
            EXPECT_TRUE(heading != page.headings.end() && !heading->second.isEmpty())
                << file.toStdString() << " has no heading with the id " << anchor.toStdString();
            EXPECT_TRUE(page.links.contains(anchor))
                << file.toStdString() << ": the contents do not lead to " << anchor.toStdString();
        }
        // No place for a context that no window opens any more.
        for (const QString& id : page.ids) {
            if (id.startsWith(QLatin1String("contexte-"))) {
                EXPECT_TRUE(expected.count(id))
                    << file.toStdString() << ": " << id.toStdString() << " belongs to no window";
            }
        }
    }
}

TEST(HelpFiles, ArePlainWellFormedFrenchPages)
{
    const QStringList files
        = QDir(kSourceDir + QStringLiteral("/help")).entryList({ QStringLiteral("*.html") });
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const Page page = readPage(helpPath(file));
        ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
        EXPECT_EQ(page.lang, QStringLiteral("fr"));
        EXPECT_EQ(page.charset, QStringLiteral("utf-8"));
        EXPECT_FALSE(page.title.trimmed().isEmpty());
        EXPECT_TRUE(page.refused.isEmpty()) << page.refused.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QSet<QString>(page.ids.begin(), page.ids.end()).size(), page.ids.size())
            << "an id is given twice";
        for (const QString& link : page.links)
            EXPECT_TRUE(page.ids.contains(link)) << "a link leads nowhere: #" << link.toStdString();
    }
}

} // namespace
