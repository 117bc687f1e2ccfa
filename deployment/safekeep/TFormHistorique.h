#pragma once
#include <QDialog>

#include <vector>

#include "deployment/common/ParamInstall.h"
#include "deployment/safekeep/SafekeepDb.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace safekeep
{

// The history of the operations of every parameter set: one list per kind (backups,
// restores, optimisations). A click on a column header sorts that list by the column ("N°"
// as a number, "Date" to the minute, the others as text regardless of case); clicking the
// column sorted last again, in any of the three lists, reverses the order. A double click
// shows the operation's detail; "Epuration" forgets the history of the applications no
// longer installed.
class TFormHistorique : public QDialog
{
public:
    TFormHistorique(const std::vector<deploy::ParamInstall>& sets, QWidget* parent = nullptr);

    // Empties the three lists and loads them again from every set's safekeep database.
    void Recharge();
    void sortBy(QTreeWidget* list, int column);
    void showDetail(const QTreeWidgetItem* row);
    void BitBtnPurgerClick();

private:
    struct Row {
        Operation op;
        QString place; // the set's server, or "Poste local"
        QString type; // "Sauvegarde", "Restauration" or "Optimisation"
    };

    const std::vector<deploy::ParamInstall>& sets_;
    std::vector<Row> rows_;
    QTabWidget* PageControlHisto;
    QTreeWidget* lists_[3];
    int sortedColumn_ = -1;
    bool descending_ = false;
};

// The detail of one operation, read-only.
class TFormDetailOperation : public QDialog
{
public:
    TFormDetailOperation(
        const Operation& op, const QString& place, const QString& type, QWidget* parent = nullptr);
};

} // namespace safekeep
