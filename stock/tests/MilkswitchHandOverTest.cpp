// The milk-subsidy switch-over as the stock program meets it: a food stock database of the
// older form, refused by stock, switched over step by step by milkswitch's windows, then
// opened by stock.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "milkswitch/CategoryCombo.h"
#include "milkswitch/Globale.h"
#include "milkswitch/OlderForm.h"
#include "milkswitch/TMainForm.h"
#include "milkswitch/TdmMain.h"
#include "milkswitch/TdmProfils.h"
#include "milkswitch/TfrmDetailArticle.h"
#include "milkswitch/TfrmDetailCategorie.h"
#include "milkswitch/TfrmValidation.h"
#include "milkswitch/TfrmVisuBasculeCategorie.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/tests/Menus.h"
#include "stock/tests/StartupTestSupport.h"

namespace
{

// Runs a menu item a user can choose.
void choose(QAction* item)
{
    ASSERT_NE(item, nullptr);
    item->trigger();
}

class MilkswitchHandOver : public startuptest::StartupFixture
{
protected:
    // milkswitch's start-up on the installation of the fixture, alone on the stock database.
    std::unique_ptr<milkswitch::TMainForm> milkswitchStarts(milkswitch::TdmMain& dm)
    {
        milkswitch::globale::gEtabId = 10;
        milkswitch::globale::gCodeDomaine = QStringLiteral("GAL");
        milkswitch::globale::gLogin = QStringLiteral("JDUPONT");
        milkswitch::globale::gUAJ = QStringLiteral("0440001A");
        milkswitch::TdmProfils profils;
        EXPECT_TRUE(profils.Connecte());
        EXPECT_TRUE(profils.LitInstallation());
        EXPECT_EQ(milkswitch::globale::gCheminBase, stockName);
        EXPECT_TRUE(dm.ConnecteBase(milkswitch::globale::gCheminBase));
        auto main = std::make_unique<milkswitch::TMainForm>(dm);
        EXPECT_TRUE(main->FormCreate());
        main->show();
        return main;
    }
};

} // namespace

TEST_F(MilkswitchHandOver, stockOpensTheDatabaseOnceSwitchedOverStepByStep)
{
    exec({ QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('litre')") });
    ASSERT_TRUE(milkswitch::makeOlderDemoDatabase(*stock));
    {
        forms::ModalScript script;
        welcome(script);
        script.answer(QMessageBox::Ok);
        bool started = true;
        auto refused = start(started);
        EXPECT_FALSE(started);
        EXPECT_EQ(script.texts(),
            QStringList({ "Vous devez effectuer la bascule ONILAIT pour cet établissement" }));
    }
    stock.reset(); // milkswitch works alone

    {
        milkswitch::TdmMain dm;
        auto main = milkswitchStarts(dm);
        forms::ModalScript script;
        // Step 1: A onto IA, then the mapping validated.
        script.dialog("frmDetailCategorie", [](QDialog& d) {
            auto& detail = static_cast<milkswitch::TfrmDetailCategorie&>(d);
            detail.cbNewCode->lineEdit()->clear();
            QTest::keyClicks(detail.cbNewCode->lineEdit(), "IA");
            QTest::mouseClick(detail.BtOk, Qt::LeftButton);
        });
        // Every step through the menus a user sees: the bar, then the list's own menu.
        using milkswitchtest::barMenu;
        using milkswitchtest::item;
        QMenu* bascule = barMenu(*main, QStringLiteral("Bascule Onilait"));
        choose(item(bascule, QStringLiteral("Etape 1 : Par &Catégorie ...")));
        auto* list = dynamic_cast<milkswitch::TfrmVisuBasculeCategorie*>(
            main->mdiArea()->subWindowList().at(0)->widget());
        ASSERT_NE(list, nullptr);
        list->Positionne(1);
        choose(item(list->PopupMenu, QStringLiteral("&Modifier...")));
        script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        choose(item(barMenu(*main, QStringLiteral("&Bascule par catégorie")),
            QStringLiteral("&Valider les catégories")));
        // Step 2: the milk article kept as it came from the mapping.
        script.dialog("frmDetailArticle", [](QDialog& d) {
            auto& detail = static_cast<milkswitch::TfrmDetailArticle&>(d);
            EXPECT_EQ(detail.cbNewcode->currentText(), "IA - Lait nature traité thermiquement");
            QTest::mouseClick(detail.BtOk, Qt::LeftButton);
        });
        choose(item(bascule, QStringLiteral("Etape 2 : Par &Article ...")));
        auto* articles = dynamic_cast<milkswitch::TfrmModeleVisu*>(
            main->mdiArea()->subWindowList().at(0)->widget());
        ASSERT_NE(articles, nullptr);
        choose(item(barMenu(*main, QStringLiteral("&Bascule par article")),
            QStringLiteral("&Modifier...")));
        // Step 3.
        script.dialog("frmValidation", [](QDialog& d) {
            QTest::mouseClick(
                static_cast<milkswitch::TfrmValidation&>(d).btValider, Qt::LeftButton);
        });
        script.answer(QMessageBox::Ok);
        choose(item(bascule, QStringLiteral("Etape 3 : &Validation bascule  ...")));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts().last(), "Validation terminée.");
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(dm.LitVersion(), milkswitch::kVersionFinished);
    }

    forms::ModalScript script;
    auto main = startMain(script);
    EXPECT_TRUE(main);
}
