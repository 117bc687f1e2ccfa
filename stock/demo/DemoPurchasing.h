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

// The demo supplier's name: the supplier of the demo's entry, which the purchasing seed
// completes.
inline const QString kDemoSupplier = QStringLiteral("PRIMEURS DU LAC");
// The demo contract's code.
inline const QString kDemoContract = QStringLiteral("FRU");

// Seeds, once (when no contract bears kDemoContract), in one save: the supplier kDemoSupplier
// (created when missing, its address completed), usual supplier of the article `articleCode`; the
// contract "FRU" of the year of `today` with the article planned under it from that supplier; a
// pending order of the article from that supplier, dated `today`, of two lines delivered one and
// two weeks later. The order number generator is first brought to the year's numbers when it is
// below them.
void seedDemoPurchasing(TdmMain& dm, const QString& articleCode, const QDate& today);

} // namespace stock::demo
