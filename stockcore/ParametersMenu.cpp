#include "stockcore/MenuDispatch.h"
#include "stockcore/MenuGroups.h"

namespace stock {

void registerParametersMenuHandlers()
{
}

} // namespace stock
