#pragma once
// What the demo stock holds of purchasing: a supplier, a contract of the year with its
// planned purchase, and a pending order of two lines.
#include <QDate>
#include <QString>

namespace stock
{
class TdmMain;
} // namespace stock

namespace stock::demo
{

// The demo supplier's name.
inline const QString kDemoSupplier = QStringLiteral("PRIMEURS DU LAC");

// Seeds, once (when no supplier bears kDemoSupplier), in one save: the supplier, usual
// supplier of the article `articleCode`; the contract "FRU" of the year of `today` with the
// article planned under it from that supplier; a pending order of the article from that
// supplier, dated `today`, of two lines delivered one and two weeks later. The order number
// generator is first brought to the year's numbers when it is below them.
void seedDemoPurchasing(TdmMain& dm, const QString& articleCode, const QDate& today);

} // namespace stock::demo
