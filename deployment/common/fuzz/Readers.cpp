#include "deployment/common/fuzz/Readers.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include "deployment/common/InfFile.h"
#include "deployment/common/ParamInstall.h"
#include "platform/core/Failure.h"

namespace deploy
{

int readAsDescriptionFile(const QByteArray& input)
{
    int values = 0;
    InfFile inf;
    try {
        inf.loadBytes(input, QStringLiteral("fuzz.inf"));
    } catch (const core::Failure&) {
        return 0; // a refused file is a normal outcome
    }
    for (const QString& section : inf.sections()) {
        inf.selectSection(section);
        values += inf.value(QStringLiteral("Nom"), QStringLiteral("?")).size();
        for (int i = 0; i < inf.lineCount(); ++i)
            for (const char* key : { "Nom", "Valeur", "Code", "Lettre", "Groupe" })
                values += inf.field(i, QString::fromLatin1(key)).size();
    }
    return values;
}

int readAsParameterFile(const QByteArray& input, const QString& folder)
{
    int values = 0;
    const QString path = QDir(folder).filePath(QStringLiteral("setupdesk.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(input);
        f.close();
    }
    ParamInstall p;
    try {
        p.load(path);
    } catch (const core::Failure&) {
        return values; // a refused file is a normal outcome
    }
    values += int(p.drives.size() + p.groups.size()) + int(p.establishments.size());
    // A few drives: each name looks the drive up among all of them.
    for (std::size_t d = 0; d < std::min<std::size_t>(p.drives.size(), 16); ++d)
        values += p.serverName(p.drives[d].letter, QStringLiteral("\\WinData\\x.fdb")).size();
    try {
        p.save(path);
    } catch (const core::Failure&) {
        // a file that cannot be written back is a normal outcome too
    }
    return values;
}

int readAsInstallationFiles(const QByteArray& input, const QString& folder)
{
    return readAsDescriptionFile(input) + readAsParameterFile(input, folder);
}

} // namespace deploy
