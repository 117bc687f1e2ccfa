#pragma once
#include <QDate>
#include <QString>

// One MOUVEMENT row as the movement engine reads and writes it. Flags keep the texts the
// table stores ("O", "N", or empty), since an empty flag and "N" are not read alike.
namespace purchasing
{

inline QString yesNo(bool yes)
{
    return yes ? QStringLiteral("O") : QStringLiteral("N");
}

struct Movement {
    qint64 id = 0; // MVT_ID; 0 for a row not saved yet
    QDate date; // MVT_DATE
    qint64 articleId = 0; // ART_ID
    int activityId = 0; // ACT_ID
    qint64 supplierId = 0; // FOU_ID; 0 for none
    qint64 contractId = 0; // MAR_ID; 0 for none
    qint64 orderId = 0; // CDE_ID; 0 for none
    QString type; // MVT_TYPE: "E" entry, "S" exit, "C" correction or adjustment
    QString correctionType; // MVT_TYPECORR: "E", "S", "P", "M"
    qint64 linkedId = 0; // MVT_MVT_ID; 0 for none
    QString exitType; // MVT_TYPESORTIE: "1" food exit, "2" other exit
    QString exitNature; // MVT_NATURESORTIE
    double quantity = 0; // MVT_QUANTITE
    double unitPrice = 0; // MVT_PU
    double unitPriceWithTaxes = 0; // MVT_PUTTC
    double vatRate = 0; // MVT_TVA
    double taxRate = 0; // MVT_TAXEP
    double taxAmount = 0; // MVT_TAXEM
    double discountRate = 0; // MVT_RRR
    double earlyPaymentRate = 0; // MVT_ESCOMPTE
    QString free; // MVT_GRATUIT
    QString withTaxes; // MVT_SANSTAXE: "O" when the price was typed with taxes
    double stockBefore = 0; // MVT_STOCKINI
    QString comment; // MVT_COMM
    QString observation; // MVT_OBSERVATION
    QString milkKind; // MVT_ONILAIT: "T", "B", "R" or empty
    QString onArticleSheet; // MVT_EDFART
    QString onSupplierSheet; // MVT_EDFFOU
    QString onDailySheet; // MVT_EDFCJ
    QString onOtherExitsSheet; // MVT_EDFCA
    double totalWithTaxes = 0; // MVT_TOTTTC (read only)
    QDate dailySheetDate; // MVT_DATEFCJ (read only)

    bool isFree() const { return free == QLatin1String("O"); }
    bool pricedWithTaxes() const { return withTaxes == QLatin1String("O"); }
    // Already on a supplier sheet: any flag but "N".
    bool onASupplierSheet() const { return onSupplierSheet != QLatin1String("N"); }
    bool isMilkKind() const
    {
        return milkKind == QLatin1String("T") || milkKind == QLatin1String("B")
            || milkKind == QLatin1String("R");
    }
};

} // namespace purchasing
