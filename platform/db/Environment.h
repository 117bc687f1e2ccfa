#pragma once
#include <QString>

namespace db
{

// The suite's own Firebird root folder (Classic mode, the character-set library).
// The data layer points FIREBIRD at it before its first call to the client library,
// unless the user set FIREBIRD; child processes inherit it.
QString firebirdRoot();

// Sets FIREBIRD if needed; called by the layer itself before it loads Firebird.
void prepareEnvironment();

} // namespace db
