#pragma once
#include <QString>

class QLabel;

namespace stock
{

// Shows the domain's picture file in `label` (stretched to the label, proportions kept
// when `keepRatio`). A missing or unreadable file leaves the label empty; false then.
bool afficheImageDomaine(QLabel* label, const QString& path, bool keepRatio);

} // namespace stock
