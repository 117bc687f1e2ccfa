// Every window of the stock program closed at once, as a logout or a shutdown closes them,
// while a box, a dialog, a preview or a progress window is up: the handlers under them end,
// then the main window lets its child windows and data module go, and nothing is half-saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QUuid>

#include <functional>

#include "platform/forms/Modal.h"
#include "rights/toolbox/LaunchToken.h"
#include "stock/MenuRegistration.h"
#include "stock/StockProgram.h"
#include "stock/tests/StartupTestSupport.h"
#include "stockcore/base/TdmMain.h"

using startuptest::StartupFixture;

namespace
{

void click(QDialog& d, const char* name)
{
    stocktest::click(d, QString::fromLatin1(name));
}

class LogoutTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        stock::registerMenuHandlers();
        exec({ QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) "
                              "VALUES (1, 'Laiterie du Val')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) "
                           "VALUES (2, 'Boucherie Martin')"),
            // An article without a movement: its card has nothing to print.
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                           "VALUES (2, 'BEU01', 'Beurre', 1, 1)") });
    }
};

// From a list's dialog up on the screen.
using Path = std::function<void(forms::ModalScript&, QDialog&)>;

void closeEveryWindow()
{
    QApplication::closeAllWindows();
}

// Clicks `button` of the dialog with a box expected over it, under which every window closes.
Path boxUpAfter(const char* button)
{
    return [button](forms::ModalScript& script, QDialog& d) {
        script.onScreen(closeEveryWindow);
        click(d, button);
    };
}

TEST_F(LogoutTest, ClosingEveryWindowUnderAnyModalWindowEndsTheRunCleanly)
{
    const QString suppliers = QStringLiteral("mitVAListefournisseurs");
    const struct {
        const char* what;
        QString menuItem;
        QString dialog;
        Path path;
        QStringList boxes;
    } cases[] = {
        { "the dialog", suppliers, QStringLiteral("fmVoirListeFournisseurs"),
            [](forms::ModalScript&, QDialog&) { closeEveryWindow(); }, {} },
        { "a box over the dialog", suppliers, QStringLiteral("fmVoirListeFournisseurs"),
            [](forms::ModalScript& script, QDialog& d) {
                script.onScreen(closeEveryWindow);
                click(d, "btnAucun");
                click(d, "btnImprimer");
            },
            { QStringLiteral("Aucun Fournisseur sélectionné ...") } },
        { "the preview", suppliers, QStringLiteral("fmVoirListeFournisseurs"),
            [](forms::ModalScript& script, QDialog& d) {
                script.onScreen(closeEveryWindow);
                d.findChild<QListWidget*>(QStringLiteral("chklstListeFou"))
                    ->item(0)
                    ->setCheckState(Qt::Checked);
                click(d, "btnApercu");
            },
            {} },
        { "a box over the preview of one article's card", QStringLiteral("mitVSArticle"),
            QStringLiteral("fmVoirFicheArticle"),
            [](forms::ModalScript& script, QDialog& d) {
                d.findChild<QListWidget*>(QStringLiteral("lstListeeditions"))->setCurrentRow(2);
                boxUpAfter("btnApercu")(script, d);
            },
            { QStringLiteral("AUCUN ELEMENT A EDITER !") } },
        // Nothing ordered is left to deliver: a box over the remainders' print.
        { "a box over the remainders' print", QStringLiteral("mitVARestesalivrer"),
            QStringLiteral("fmVoirRestesALivrer"), boxUpAfter("btnImprimer"),
            { QStringLiteral("AUCUN ELEMENT A EDITER !") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::ModalScript script;
        auto main = startMain(script);
        ASSERT_TRUE(main);
        main->show();
        const QStringList before = script.texts();
        script.onScreen([&script, &c] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->objectName(), c.dialog);
            c.path(script, *dialog);
        });
        main->mitClick(c.menuItem);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts().mid(before.size()), c.boxes);
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(forms::openModalWindows(), 0);
        // The handlers have returned: the child windows and the data module go.
        QApplication::processEvents();
        EXPECT_EQ(main->dm(), nullptr);
        EXPECT_EQ(stock::dmMain, nullptr);
    }
}

TEST_F(LogoutTest, ClosingEveryWindowDuringATreatmentGivesItUpAndSavesNothingHalfDone)
{
    // Stock totals that the consistency check would write again from the article.
    exec({ QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                          "ART_STOCKQTE, ART_PMP, ART_DP) VALUES (1, 'LAI01', 'Lait', 1, 1, 10, "
                          "2, 3)"),
        QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 999, ETA_STOCKDP = 888") });
    const auto totals = [this] {
        return scalar(QStringLiteral("SELECT ETA_STOCKPMP || '/' || ETA_STOCKDP FROM "
                                     "ETABLISSEMENT"))
            .toString();
    };
    const QString before = totals();
    // Closed from the events the treatment lets in, once its progress window is up: every
    // window (a logout), or the treatment's window alone.
    const struct {
        const char* what;
        std::function<void(QDialog&)> close;
        bool everyWindow;
    } cases[] = {
        { "every window", [](QDialog&) { closeEveryWindow(); }, true },
        { "the treatment's window", [](QDialog& d) { d.close(); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::ModalScript script;
        auto main = startMain(script);
        ASSERT_TRUE(main);
        main->show();
        int open = 0;
        script.dialog(QStringLiteral("fmControlecoherence"), [&open, &c](QDialog& d) {
            QTimer::singleShot(0, &d, [&open, &c, &d] {
                open = forms::openModalWindows();
                c.close(d);
            });
            click(d, "btnOK");
        });
        main->mitClick(QStringLiteral("mitOControlecoherence"));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(open, 2); // the dialog and its progress window
        EXPECT_EQ(main->isVisible(), !c.everyWindow);
        EXPECT_EQ(forms::openModalWindows(), 0);
        QApplication::processEvents();
        EXPECT_EQ(main->dm() == nullptr, c.everyWindow);
        EXPECT_EQ(totals(), before);
    }
}

// The program's own run, as the launcher starts it: the logout's close of every window, a box
// up over a list's dialog, ends the run with 0.
TEST_F(LogoutTest, TheRunEndsWithZeroWhenEveryWindowIsClosedUnderABox)
{
    // A login of its own: no other run of the machine answers for it.
    const QString login = QStringLiteral("JD") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    testing_db::exec(*profils,
        { QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (2, 2)"),
            QStringLiteral("UPDATE UTILISATEUR SET LOGIN = '%1' WHERE UTILISATEUR_ID = 2")
                .arg(login) });
    const struct {
        const char* menuItem;
        Path path;
        QString box;
    } cases[] = {
        { "mitVAListefournisseurs",
            [](forms::ModalScript& script, QDialog& d) {
                click(d, "btnAucun");
                boxUpAfter("btnImprimer")(script, d);
            },
            QStringLiteral("Aucun Fournisseur sélectionné ...") },
        { "mitVSArticle",
            [](forms::ModalScript& script, QDialog& d) {
                d.findChild<QListWidget*>(QStringLiteral("lstListeeditions"))->setCurrentRow(2);
                boxUpAfter("btnApercu")(script, d);
            },
            QStringLiteral("AUCUN ELEMENT A EDITER !") },
        { "mitVARestesalivrer", boxUpAfter("btnImprimer"),
            QStringLiteral("AUCUN ELEMENT A EDITER !") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuItem);
        qputenv(rights::kLaunchTokenVariable, rights::issueLaunchToken(*profils, 2, 10).toLatin1());
        forms::ModalScript script;
        welcome(script);
        script.onScreen([&script, &c] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            c.path(script, *dialog);
        });
        const QString item = QString::fromLatin1(c.menuItem);
        const int result = stock::runStock(
            { login, QStringLiteral("*"), QStringLiteral("10"), QStringLiteral("GAL"),
                QStringLiteral("0440001A"), QStringLiteral("2") },
            [&item] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* main = dynamic_cast<stock::TfmMain*>(w))
                        main->mitClick(item);
            });
        qunsetenv(rights::kLaunchTokenVariable);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(script.done());
        ASSERT_FALSE(script.texts().isEmpty());
        EXPECT_EQ(script.texts().last(), c.box);
        EXPECT_EQ(stock::dmMain, nullptr);
    }
}

} // namespace
