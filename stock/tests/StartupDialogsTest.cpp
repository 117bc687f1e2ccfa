// The small dialogs of the start-up: the date picker's bounds, the welcome dialog's date
// field and ways out, the recovery question.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>

#include "stock/TFmRecup.h"
#include "stock/tests/StartupTestSupport.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/TfmCalendrier.h"

using stock::TfmCalendrier;

namespace
{

// Sends only the key press, straight to the widget: sendEvent returns once the widget has handled
// it, so neither keyboard focus nor a running event loop is needed and the caller can check the
// effect on its next line.
void pressEscape(QWidget& w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
}

// Sends only the release of the left button, with no press before it, so it reaches handlers that
// act on the release. The buttons argument is NoButton because no button is held down any more
// once the left one is up.
void clickLabel(QLabel& label)
{
    const QPointF at(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &release);
}

// With the default bounds the range goes from the start of period 1 to the earlier of today and
// the end of period 3, but never ends before it starts. Today 15/05/2026 ends it that day,
// 10/01/2027 ends it on 31/12/2026, and 15/12/2025 leaves the single day 01/01/2026.
TEST(DatePicker, EachOpeningHasItsOwnBounds)
{
    struct Case {
        const char* what;
        QString today, debut, fin;
        TfmCalendrier::Bornes bornes;
        QString modeCalendrier;
        QDate min, max;
    };
    // An untouched calendar supplies Qt's own limits, so the cases without a bound compare with
    // whatever Qt uses instead of dates written down here.
    const QDate unboundedMin = QCalendarWidget().minimumDate();
    const QDate unboundedMax = QCalendarWidget().maximumDate();
    const auto d = TfmCalendrier::Bornes::Defaut;
    const Case cases[] = {
        { "today before the end of period 3", "15/05/2026", "01/01/2026", "31/12/2026", d, {},
            QDate(2026, 1, 1), QDate(2026, 5, 15) },
        { "today after the end of period 3", "10/01/2027", "01/01/2026", "31/12/2026", d, {},
            QDate(2026, 1, 1), QDate(2026, 12, 31) },
        { "today before the start of period 1", "15/12/2025", "01/01/2026", "31/12/2026", d, {},
            QDate(2026, 1, 1), QDate(2026, 1, 1) },
        // An earlier opener that wanted no bounds leaves nothing behind.
        { "after an unbounded opening", "15/05/2026", "01/01/2026", "31/12/2026", d,
            QStringLiteral("M"), QDate(2026, 1, 1), QDate(2026, 5, 15) },
        { "no periods yet", "15/05/2026", "", "", d, {}, unboundedMin, QDate(2026, 5, 15) },
        { "an opening without bounds", "15/05/2026", "01/01/2026", "31/12/2026",
            TfmCalendrier::Bornes::Aucune, {}, unboundedMin, unboundedMax },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stock::WorkingState state;
        state.FDateJour = c.today;
        state.FPeriode1Debut = c.debut;
        state.FPeriode3Fin = c.fin;
        state.FModeCalendrier = c.modeCalendrier;
        TfmCalendrier picker(state, c.bornes);
        // The picker is not shown in this test: the result is already mrOk and the bounds are
        // already set when the constructor returns.
        EXPECT_EQ(picker.modalResult(), forms::mrOk);
        EXPECT_EQ(picker.Calend->minimumDate(), c.min);
        EXPECT_EQ(picker.Calend->maximumDate(), c.max);
        EXPECT_EQ(picker.Calend->firstDayOfWeek(), Qt::Monday);
    }
}

// showModal blocks until the dialog closes, so the script that picks the day and clicks must be in
// place before the call. Each button gets a script and a picker of its own.
TEST(DatePicker, OkGivesTheDayPickedAndAnnulerNothing)
{
    stock::WorkingState state;
    state.FDateJour = QStringLiteral("15/05/2026");
    state.FPeriode1Debut = QStringLiteral("01/01/2026");
    state.FPeriode3Fin = QStringLiteral("31/12/2026");
    for (const char* button : { "btbOK", "btbAnnuler" }) {
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmCalendrier"), [button](QDialog& dialog) {
            auto& picker = dynamic_cast<TfmCalendrier&>(dialog);
            picker.Calend->setSelectedDate(QDate(2026, 3, 2));
            picker.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        TfmCalendrier picker(state);
        const int result = picker.showModal();
        // The QByteArray makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(result, QByteArray(button) == "btbOK" ? forms::mrOk : forms::mrCancel);
        // The picked day stays in the calendar after btbAnnuler too, so a caller has to look at
        // the result before it uses the date.
        EXPECT_EQ(picker.Calend->selectedDate(), QDate(2026, 3, 2));
    }
}

// Escape leaves the question open. Closing the window ends it with mrCancel, a result of its own
// for a user who chose neither button, and no message box appears on the way.
TEST(RecoveryQuestion, EscapeDoesNothingAndTheCloseBoxAnswersNeither)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("FmRecup"), [](QDialog& d) {
        pressEscape(d);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    stock::TFmRecup recup;
    EXPECT_EQ(recup.showModal(), forms::mrCancel);
    EXPECT_TRUE(script.boxes().empty());
}

// The working date is one day before today, so a test can tell which of the two the dialog shows.
// The base set-up comes first because the data module opens on the databases it prepares.
class WelcomeDialogTest : public startuptest::StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        openDataModule();
        state.FDateJour = QStringLiteral("15/05/2026");
        state.FDateTravail = QStringLiteral("14/05/2026");
        globale::gNomDomaine = QStringLiteral("Gestion Alimentaire");
        globale::gImageDomaine = dbs.pathOf(QStringLiteral("absente.bmp"));
    }
};

// The state holds the year with four digits and the field shows two: 14/05/2026 becomes 14/05/26.
TEST_F(WelcomeDialogTest, ShowsTheEstablishmentTheDomainAndTheWorkingDate)
{
    stock::TfmAccueil accueil(state, *dm);
    EXPECT_EQ(accueil.modalResult(), forms::mrOk);
    EXPECT_EQ(accueil.windowTitle(), QStringLiteral("Bienvenue dans la gestion des STOCKS"));
    EXPECT_EQ(accueil.lblNumrne->text(), QStringLiteral("0440001A"));
    EXPECT_EQ(accueil.lblModule->text(), QStringLiteral("Gestion Alimentaire"));
    EXPECT_EQ(accueil.mskDatetravail->text(), QStringLiteral("14/05/26"));
    // The picture file is missing: the dialog opens without it.
    EXPECT_TRUE(accueil.ImgLogo->pixmap().isNull());
}

// Nothing moves the focus here, so the exit handler is called by hand after the text is set. The
// answer is queued first because the message box blocks. The field then returns to the date of the
// state, not to today.
TEST_F(WelcomeDialogTest, ADateThatDoesNotExistBringsTheWorkingDateBack)
{
    stock::TfmAccueil accueil(state, *dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    accueil.mskDatetravail->setText(QStringLiteral("31/02/26"));
    accueil.mskDatetravailExit();
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Date erronée") });
    EXPECT_EQ(accueil.mskDatetravail->text(), QStringLiteral("14/05/26"));
}

// Escape, a click on lblNom and btnAnnuler all lead to the same question. The answers are used up
// in order: the two No keep the dialog open, and the Yes lets btnAnnuler end it with mrCancel.
TEST_F(WelcomeDialogTest, LeavingAsksFirstWhicheverWayItIsAsked)
{
    const QString question = QStringLiteral("Voulez-vous sortir de l'application ?");
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmAccueil"), [&](QDialog& d) {
        auto& accueil = dynamic_cast<stock::TfmAccueil&>(d);
        pressEscape(d); // Annuler
        EXPECT_TRUE(d.isVisible());
        clickLabel(*accueil.lblNom);
        EXPECT_TRUE(d.isVisible());
        accueil.btnAnnuler->click();
    });
    script.answer(QMessageBox::No).answer(QMessageBox::No).answer(QMessageBox::Yes);
    stock::TfmAccueil accueil(state, *dm);
    EXPECT_EQ(accueil.showModal(), forms::mrCancel);
    EXPECT_EQ(script.texts(), (QStringList { question, question, question }));
    EXPECT_EQ(script.boxes()[0].caption, QStringLiteral("Confirmation"));
}

TEST_F(WelcomeDialogTest, OutsideTheFoodDomainOkChecksNothing)
{
    // Neither the recovery, nor the activity, nor the switch-over.
    testing_db::exec(*stock,
        { QStringLiteral("UPDATE ETABLISSEMENT SET ETA_RECUP = 'N', ACT_ID = 7"),
            QStringLiteral("UPDATE VERSIONS_BASE SET VERSION = '9.1'") });
    // The base fixture sets GAL for each test, so the other domain is chosen here, before the
    // dialog exists; TearDown puts GAL back.
    globale::gCodeDomaine = QStringLiteral("GSA");
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmAccueil"),
        [](QDialog& d) { dynamic_cast<stock::TfmAccueil&>(d).btnOK->click(); });
    stock::TfmAccueil accueil(state, *dm);
    EXPECT_EQ(accueil.showModal(), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(accueil.date(), QDate(2026, 5, 14));
}

} // namespace
