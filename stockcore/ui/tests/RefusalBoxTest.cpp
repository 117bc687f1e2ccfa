// Whatever refuses what the user typed or asked, the field checks of the form kit or a
// save's own refusal, the user reads it in the same box: no icon, the program's name as its
// caption, OK.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace
{

// Set as the application's display name in the test, then expected as the caption of each box.
const QString kProgram = QStringLiteral("GESTION ALIMENTAIRE");

// A dialog of the stock program in small: a quantity, a date, a label, and OK saving the
// label as a unit of measure in one save, after the save's own check (`refusal`).
class UnitForm : public forms::Form
{
public:
    // Keeps a reference to the database, which must outlive the form.
    explicit UnitForm(db::Database& stock)
        : stock_(stock)
    {
        setObjectName(QStringLiteral("fmUnite"));
        dbedtQuantite = new QLineEdit(this);
        dbedtQuantite->setObjectName(QStringLiteral("dbedtQuantite"));
        // The tests fill the field with setText, which sends no key events, so a malformed number
        // such as "3,75,5" gets in and is left to the check made on OK.
        forms::installKeyRule(dbedtQuantite, forms::numericKeys({ .maxDecimals = 3 }));
        mskDate = new forms::DateEdit(this);
        mskDate->setObjectName(QStringLiteral("mskDate"));
        dbedtLibelle = new QLineEdit(this);
        dbedtLibelle->setObjectName(QStringLiteral("dbedtLibelle"));
        // The label's caption gives the field its name for the user: the refusal of a character is
        // expected to say « Libellé », without the "&" and the colon.
        auto* lblLibelle = new QLabel(QStringLiteral("&Libellé :"), this);
        lblLibelle->setBuddy(dbedtLibelle);
        btnOK = new QPushButton(QStringLiteral("OK"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        on(btnOK, &QPushButton::clicked, [this] { btnOKClick(); });
    }
    // Refuses in two stages. fieldsValid() stops before any save is begun; after it, a refusal can
    // only come from inside runStockSave, which then has a transaction to roll back.
    void btnOKClick()
    {
        if (!fieldsValid())
            return;
        stock::runStockSave({ &stock_ }, [this](db::Save& save) {
            db::Query q(save.transaction(), stock_,
                QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"));
            // A label given in `written` never passes through a field, so the field checks cannot
            // see it and the refusal has to come from the database layer.
            q.setParam(QStringLiteral("L"), written.isNull() ? dbedtLibelle->text() : written);
            q.execute();
            // Thrown once the INSERT has run, so the empty table found afterwards shows a rollback
            // and not a save that never wrote.
            if (!refusal.isEmpty())
                throw forms::SaveRefused(refusal);
        });
    }

    QLineEdit* dbedtQuantite;
    forms::DateEdit* mskDate;
    QLineEdit* dbedtLibelle;
    QPushButton* btnOK;
    QString refusal; // the save's check refuses with this text
    QString written; // the save writes this label rather than the field's

private:
    db::Database& stock_;
};

// The first three cases are stopped by the field checks, the last two inside the save. The same
// emoji is therefore named in two ways: by the field's label, « Libellé », when the form finds it,
// and by the query parameter, « L », when the database layer does.
TEST(RefusalBox, EveryKindOfRefusalIsThePlainBoxOfTheProgram)
{
    QGuiApplication::setApplicationDisplayName(kProgram);
    // Declared before `stock`, so it is destroyed after it: the database object goes first, then
    // the holder of the copies.
    testing_db::TestDatabases dbs;
    db::Database stock(QStringLiteral("STOCKDatabase"));
    stock.attach(dbs.copy(QStringLiteral("stock")), db::Credentials::suite());

    struct Case {
        const char* kind;
        std::function<void(UnitForm&)> act;
        QString text;
    };
    const Case cases[] = {
        { "a wrong number", [](UnitForm& f) { f.dbedtQuantite->setText(QStringLiteral("3,75,5")); },
            forms::notAValueText(QStringLiteral("3,75,5")) },
        { "a wrong date", [](UnitForm& f) { f.mskDate->setText(QStringLiteral("32/13/26")); },
            forms::notAValueText(QStringLiteral("32/13/26")) },
        { "a character the databases cannot hold",
            [](UnitForm& f) { f.dbedtLibelle->setText(QString::fromUtf8("KG 😀")); },
            QString::fromUtf8("Le caractère « 😀 » du champ « Libellé » ne peut pas être "
                              "enregistré.") },
        { "a catalogue refusal",
            [](UnitForm& f) { f.refusal = stock::TexteMessage(QStringLiteral("G_005")); },
            stock::TexteMessage(QStringLiteral("G_005")) },
        { "a character refused by the database in the save",
            [](UnitForm& f) { f.written = QString::fromUtf8("KG 😀"); },
            QString::fromUtf8("Le caractère « 😀 » du champ « L » ne peut pas être enregistré.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        UnitForm form(stock);
        // Valid values come first, so that each case has just the one fault that `act` brings in.
        // The date stays empty, which the checks accept.
        form.dbedtQuantite->setText(QStringLiteral("12"));
        form.dbedtLibelle->setText(QStringLiteral("KG"));
        c.act(form);
        form.show();
        forms::ModalScript script;
        // The answer must be queued before the click: the box is modal, and click() returns only
        // once it has been closed.
        script.answer(QMessageBox::Ok);
        form.btnOK->click();
        ASSERT_EQ(script.boxes().size(), 1u);
        const forms::ModalScript::Box& box = script.boxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.caption, kProgram);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        // A refusal leaves the dialog open with what was typed, for the user to correct.
        EXPECT_TRUE(form.isVisible());
        // The cases share one database, so the count must be back to 0 after each of them; a row
        // left behind would also fail the cases that follow.
        EXPECT_EQ(
            testing_db::scalar(stock, QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt(), 0);
        form.hide();
    }
}

} // namespace
