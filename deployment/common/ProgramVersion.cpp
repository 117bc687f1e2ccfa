/*
 * Shortens the running program's own file version to its first three parts.
 */
#include "deployment/common/ProgramVersion.h"

#include <QStringList>

#include "platform/system/FileVersion.h"

namespace deploy
{

QString shortProgramVersion()
{
    const QStringList parts = sys::FileVersion::own().split(QLatin1Char('.'));
    return parts.size() < 3 ? QStringLiteral("?.?.?") : parts.mid(0, 3).join(QLatin1Char('.'));
}

} // namespace deploy
