#pragma once
#include <QString>

#include <optional>

#include "platform/db/Save.h"

// What the milk-subsidy dialogs read in their saves beyond their own datasets.
namespace stock
{

// Whether a stored milk-subsidy row holds `code`, as the save sees it. Nothing when the rows
// cannot be read (the reason logged; the caller tells the user once the save has ended).
std::optional<bool> onilaitCodeStored(db::Save& save, const QString& code);

} // namespace stock
