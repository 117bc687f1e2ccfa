/*
 * Wraps the use of database queries and connections so that a failure becomes a return code, a
 * message box or a substitute value. The query helpers and the connection functions report through
 * forms::error, while LibelleErreur and GetIdent show nothing and leave the reaction to the
 * caller. Queries, databases and transactions are passed in and stay the caller's. CodeMotPasse
 * and DecodeMotPasse stand apart: they are text transforms that must mirror each other, since both
 * rest on the same shift and the same filler positions.
 */
#include "rights/toolbox/UBOTorvel.h"

#include <QRandomGenerator>

#include <exception>

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Messages.h"
#include "platform/system/Settings.h"

namespace rights
{
namespace
{

void showUnlessEmpty(const QString& text)
{
    if (!text.isEmpty())
        forms::error(text);
}

// The scrambler's constants: every program that ever stored or read such a value used
// these. Password characters (letters of both cases, digits, "-", "_") stay printable.
constexpr int kShift = 3;
const QString kFillers = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789#%+=?!");

} // namespace

int OuvreRequeteMsg(db::Query& query, const QString& emptyText, const QString& failureText)
{
    try {
        // Close comes first so that a query still open from an earlier call can be run again. It
        // is inside the try, so its failure also ends in -1.
        query.close();
        if (!query.prepared())
            query.prepare();
        query.open();
        if (query.eof()) {
            query.close();
            showUnlessEmpty(emptyText);
            return 0;
        }
        return 1;
    } catch (const std::exception&) {
        // The failure may come after open(), in eof() for instance, so the query may still be open
        // here.
        db::closeQuietly(query);
        showUnlessEmpty(failureText);
        return -1;
    }
}

int ExecRequeteMsg(db::Query& query, const QString& failureText)
{
    try {
        if (!query.prepared())
            query.prepare();
        query.execute();
        return 1;
    } catch (const std::exception&) {
        showUnlessEmpty(failureText);
        return -1;
    }
}

// Only db::Error is turned into a text; another exception goes on to the caller.
QString LibelleErreur(db::Query& rechErr, const QString& code)
{
    QString text = kLibelleErreurDefaut;
    try {
        rechErr.close();
        rechErr.setParam(QStringLiteral("PCOD_ERR"), code);
        if (!rechErr.prepared())
            rechErr.prepare();
        rechErr.open();
        if (!rechErr.eof()) {
            const QString l1 = rechErr.field(QStringLiteral("LIB1")).toString();
            const QString l2 = rechErr.field(QStringLiteral("LIB2")).toString();
            const QString l3 = rechErr.field(QStringLiteral("LIB3")).toString();
            // One filled line is enough to replace the default text, and empty lines keep their
            // place: "A", "" and "C" give "A\r\n\r\nC".
            if (!l1.isEmpty() || !l2.isEmpty() || !l3.isEmpty())
                text = l1 + QStringLiteral("\r\n") + l2 + QStringLiteral("\r\n") + l3;
        }
        rechErr.close();
    } catch (const db::Error&) {
        db::closeQuietly(rechErr);
        return kLibelleErreurBase;
    }
    return text;
}

bool ConnecteBaseProfils(db::Database& database, const QString& cheminProfils)
{
    try {
        // The old connection goes before the new one is tried, so a failed attach leaves the
        // database without either.
        if (database.connected())
            database.detach();
        database.attach(cheminProfils, db::Credentials::suite());
        return true;
    } catch (const std::exception& e) {
        forms::error(InstallationIncomplete(cheminProfils, e));
        return false;
    }
}

bool ConnecteProfilsInstalles(db::Database& database, QString& cheminProfils)
{
    // Cleared first so that a missing key is handled like a blank value. The trim serves the test
    // only: the path is passed on as read.
    cheminProfils.clear();
    if (sys::Settings::keyExists(sys::keys::Pelgar))
        cheminProfils = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString();
    if (cheminProfils.trimmed().isEmpty()) {
        forms::error(QStringLiteral("L'installation de l'application TORVEL est incomplète.\r\n"
                                    "La référence de la base PROFILS est incorrecte.\r\n"
                                    "Veuillez contacter votre B.O.M.U."));
        return false;
    }
    return ConnecteBaseProfils(database, cheminProfils);
}

QString InstallationIncomplete(const QString& path, const std::exception& failure)
{
    QString text = QStringLiteral("Installation de TORVEL incomplète.\r\n"
                                  "Impossible de se connecter à la base de données:\r\n")
        + path;
    // The pointer form of dynamic_cast gives null for an exception that is not a db::Error; the
    // message then ends with the path.
    const auto* engine = dynamic_cast<const db::Error*>(&failure);
    const QString reason = engine ? engine->connectionReason() : QString();
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

QString CodeMotPasse(const QString& password)
{
    QString text;
    text.reserve(password.size() + password.size() / 2);
    // Reverses the text and shifts it up by 3: "abcde" becomes "hgfed".
    for (qsizetype i = password.size() - 1; i >= 0; --i)
        text.append(QChar(char16_t(password.at(i).unicode() + kShift)));
    auto* random = QRandomGenerator::global();
    // A filler goes after each pair that has something behind it: k = 2 inserts at index 2, k = 4
    // at index 5 because one filler is already in. With dots for fillers, "hgfed" becomes
    // "hg.fe.d"; one or two characters get none.
    for (qsizetype k = 2; k < password.size(); k += 2) {
        QChar filler = kFillers.at(random->bounded(int(kFillers.size())));
        if (random->bounded(2) == 1)
            filler = filler.toUpper();
        // After the character now at position k + (k/2 - 1), counted from 1.
        text.insert(k + (k / 2 - 1), filler);
    }
    return text;
}

QString DecodeMotPasse(const QString& stored)
{
    QString text = stored;
    // Each removal moves the rest left by one: "hg.fe.d" loses index 2, then index 4, and is
    // "hgfed" again. The loop runs on the stored length, 7, so k = 6 still comes up with 5
    // characters left; the size test skips it.
    for (qsizetype k = 2; k < stored.size(); k += 2) {
        // The character at position k + 1 of the shrinking text, counted from 1.
        if (k < text.size())
            text.remove(k, 1);
    }
    QString password;
    password.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        password.append(QChar(char16_t(text.at(i).unicode() - kShift)));
    return password;
}

qint64 GetIdent(db::Transaction& transaction, const QString& generator)
{
    try {
        db::Query q(transaction, QStringLiteral("EXECUTE PROCEDURE GETIDENT(:E_GENERATEUR)"),
            QStringLiteral("ibspGenerateur"));
        q.setParam(QStringLiteral("E_GENERATEUR"), generator);
        q.execute();
        const db::Value v = q.field(QStringLiteral("S_IDENT"));
        // A null identifier counts as a failure, so the caller has one value to test.
        return v.isNull() ? -1 : v.toInt64();
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace rights
