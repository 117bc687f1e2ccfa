#pragma once
#include <QString>

namespace db
{
class DataSet;
}

namespace stock
{

class TdmMain;

// A small reference table kept through a list of labels and an edit dialog of one label:
// the units of measure, the storage locations, the exit natures and the justifications.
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
    QString searchButtonName; // the magnifier button
    QString searchName; // the grid search
    QString popupName; // the grid's pop-up menu
    QString helpButtonName;
    int helpContext = 0;
    bool titleClickReloads = false;
    QString deleteQuestion;
    // Rows of ARTICLE that use a row (parameter :ID, the row's key); empty: no use check.
    QString useCheckSql;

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
