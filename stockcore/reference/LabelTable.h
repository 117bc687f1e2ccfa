#pragma once
#include <QString>

#include "platform/db/Value.h"

namespace db
{
class DataSet;
class Save;
} // namespace db

namespace stock
{

class TdmMain;

// A small reference table kept through a list of labels and an edit dialog of one label:
// the units of measure, the storage locations, the exit natures, the justifications and the
// taxes (in percent and in amount).
// Each member of the pattern describes itself with one of these.
struct LabelTable {
    QString table; // "UNITE"
    QString labelField; // "UNI_LIBELLE"
    QString keyField; // "UNI_ID"; the label itself when the label is the key
    db::DataSet& (*dataSet)(TdmMain&);

    // The list.
    QString listName; // object name of the list form
    QString listCaption;
    QString gridName;
    QString gridTitle;
    int labelWidth = 250;
    // A second column, the rate of a tax: its field (empty: none), title, width and format.
    QString rateField;
    QString rateTitle;
    int rateWidth = 0;
    QString rateFormat;
    QString searchButtonName; // the magnifier button; empty: no search
    QString searchName; // the grid search
    QString popupName; // the grid's pop-up menu
    QString helpButtonName;
    int helpContext = 0;
    bool titleClickReloads = false;
    QString deleteQuestion;
    // Rows of ARTICLE that use a row (parameter :ID, the row's key); empty: no use check.
    QString useCheckSql;
    // A row that is never deleted (null: none) and the message that says so.
    db::Value permanentKey;
    QString codePermanent;
    // Runs in the save of a delete, after the row's delete (parameter: the row's key).
    void (*afterDelete)(db::Save&, const db::Value& key) = nullptr;
    // The list also holds the PARAMETRE dataset open, read again after a delete.
    bool readsParameters = false;
    // Modify and delete stay enabled without a row (the table always keeps one).
    bool keepsARow = false;

    // The dialog.
    QString dialogName;
    QString addCaption;
    QString modifyCaption;
    QString codeRequired; // empty label
    QString codeExists; // label already used
    QString codeInUse; // row used by an article
    bool newFromArticle = false; // the article dialog's "+" opens it for a new row
    bool upperCase = true; // the edit turns letters into capitals
    bool compareUpperCase = false; // the check also compares the label in capitals
    bool focusLabelOnShow = false;
};

} // namespace stock
