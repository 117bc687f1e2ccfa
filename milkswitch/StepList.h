#pragma once
#include <functional>

#include "milkswitch/kit/ModeleVisu.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace db
{
class Database;
class Save;
} // namespace db

namespace milkswitch
{

// What the lists of steps 1 and 2 share: a grid read in a transaction of its own, the row
// last worked on, the help action at the end of the menus, and "Modifier" as the only
// action shown.
class StepList : public TfrmModeleVisu
{
public:
    struct Grid {
        QString sql;
        QString loadFailure; // the message's prefix when the grid cannot be read
        std::vector<forms::GridColumn> columns;
    };

    StepList(
        db::Database& database, Grid grid, const QString& helpCaption, QWidget* parent = nullptr);

    // Reads the grid again and stands on IdCourant.
    void Charge();
    void Rafraichit() override;

    db::Database& database() const { return database_; }
    db::DataSet& qrGrilleVisu() { return qrGrilleVisu_; }

    // Runs the writes of a user action in one save of the list's database (forms::runSave);
    // a failure is shown as a warning with its text. True when saved.
    bool save(const std::function<void(db::Save&)>& writes);

    int IdCourant = -1;
    QAction* ActionAide = nullptr;

protected:
    // Adds the separator and the help action (ActionAide, F1) after the list's own actions.
    void addHelpAction();

private:
    db::Database& database_;
    db::Transaction trGrille_;
    db::DataSet qrGrilleVisu_;
    Grid grid_;
    QString helpCaption_;
};

// A grid column that is not shown.
forms::GridColumn hiddenColumn(const char* field);

} // namespace milkswitch
