#include "deployment/common/Routines.h"

namespace deploy
{

QString sizeAsText(qint64 bytes)
{
    double x = double(bytes) / 1024;
    if (x < 10)
        return QString::number(x, 'f', 1) + QStringLiteral(" Ko");
    if (x < 900)
        return QString::number(x, 'f', 0) + QStringLiteral(" Ko");
    const char* units[] = { " Mo", " Go", " To" };
    for (int i = 0; i < 3; ++i) {
        x /= 1024;
        if (x < 900)
            return QString::number(x, 'f', i + 1) + QString::fromLatin1(units[i]);
    }
    return {};
}

} // namespace deploy
