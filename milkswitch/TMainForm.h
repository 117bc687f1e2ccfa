#pragma once
#include "platform/forms/MainFrame.h"

class QAction;
class QLabel;

namespace milkswitch
{

class TdmMain;

// milkswitch's main window: the three steps of the "Bascule Onilait" menu, each allowed by
// the version state read when it is chosen. FormCreate takes the start-up decisions.
class TMainForm : public forms::MainFrame
{
public:
    explicit TMainForm(TdmMain& dm, QWidget* parent = nullptr);

    // After the connection to the stock database: refuses a finished or broken switch-over
    // and a database others work on, prepares the steps on a first run (or switches a
    // database without categorised articles over at once). False: the program ends.
    bool FormCreate();

    void ActionParCategorieExecute();
    void ActionParArticleExecute();
    void ActionValidationExecute();
    void ActionAideExecute();
    void ActionAProposExecute();

    QAction* ActionParCategorie = nullptr;
    QAction* ActionParArticle = nullptr;
    QAction* ActionValidation = nullptr;
    QAction* ActionQuitter = nullptr;
    QAction* ActionRubriquesAide = nullptr;
    QAction* ActionAPropos = nullptr;
    QAction* ActionAide = nullptr;
    QLabel* panelUtilisateur = nullptr;
    QLabel* panelDate = nullptr;
    QLabel* panelBase = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Closes the open list of the other step, if any.
    template <typename T> void closeList();
    // Asks every child window to close, the last first; false when one refuses.
    bool closeChildren();

    TdmMain& dm_;
    bool finished_ = false;
};

// The main window's caption.
QString captionOf(const QString& uaj);

} // namespace milkswitch
