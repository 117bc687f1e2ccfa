#pragma once
#include <QString>

namespace deploy
{

// The running program's version as the deployment tools' captions show it, "a.b.c", or
// "?.?.?" when it carries none.
QString shortProgramVersion();

} // namespace deploy
