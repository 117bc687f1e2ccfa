/*
 * Runs the reads and the saves of rightsdesk against the profiles database. Reads share one
 * transaction, which rows() ends and starts again for each select, while Ecriture::run() opens a
 * save of its own and hands its body the steps that work inside it. A failing step becomes an
 * Echec with a kind and a text, and run() shows the text of that kind only once the save is over.
 * Message texts come through the reading transaction, not through the save that failed.
 */
#include "rights/rightsdesk/TDm_Main.h"

#include <QDebug>

#include <exception>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Saves.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rightsdesk
{
namespace
{

// Copies the rows before closing the query, so the result outlives it. A select without rows gives
// an empty vector, not an error.
std::vector<std::vector<db::Value>> fetch(db::Query& q)
{
    std::vector<std::vector<db::Value>> result;
    for (; !q.eof(); q.next())
        result.push_back(q.row());
    q.close();
    return result;
}

void bind(db::Query& q, const Params& params)
{
    for (const auto& [name, value] : params)
        q.setParam(name, value);
}

} // namespace

// IBDtbTorvel is declared before IBTrnProfils in the class, so it is already built when the
// transaction receives it. Keep that order.
TDm_Main::TDm_Main()
    : IBTrnProfils(
        IBDtbTorvel, db::TransactionOptions::freshReadNoWait(), QStringLiteral("IBTrnProfils"))
{
}

QString TDm_Main::texte(const QString& code)
{
    // A text may be asked for before any read has started the transaction.
    if (!IBTrnProfils.active())
        IBTrnProfils.start();
    // The query is built at the first text and kept for the later ones.
    if (!rechErr_)
        rechErr_.emplace(IBTrnProfils, rights::kRechErrSql, QStringLiteral("IBQryRechErr"));
    return rights::LibelleErreur(*rechErr_, code);
}

std::vector<std::vector<db::Value>> TDm_Main::rows(const QString& sql, const Params& params)
{
    // A read-only transaction: ending it keeps nothing.
    if (IBTrnProfils.active())
        IBTrnProfils.rollback();
    IBTrnProfils.start();
    db::Query q(IBTrnProfils, sql);
    bind(q, params);
    q.open();
    return fetch(q);
}

std::optional<std::vector<std::vector<db::Value>>> TDm_Main::lit(
    const QString& sql, const Params& params, const QString& emptyCode, const QString& failureCode)
{
    try {
        auto result = rows(sql, params);
        // With an empty `emptyCode`, no row is a normal answer: the caller gets an empty vector,
        // which it can tell from the nullopt of a failure.
        if (result.empty() && !emptyCode.isEmpty()) {
            forms::error(texte(emptyCode));
            return std::nullopt;
        }
        return result;
    } catch (const std::exception&) {
        forms::error(texte(failureCode));
        return std::nullopt;
    }
}

QString codeAnnulation(QChar kind)
{
    switch (kind.unicode()) {
    case 'D':
        return QStringLiteral("GENE0003XXXX");
    case 'I':
        return QStringLiteral("GENE0001XXXX");
    case 'U':
        return QStringLiteral("GENE0002XXXX");
    // "G" ends here, but so would "B", so run() tests for kSansMessage before it asks for a code.
    default:
        return QStringLiteral("GENE0004XXXX");
    }
}

Ecriture::Ecriture(TDm_Main& dm, QChar kind)
    : dm_(dm)
    , kind_(kind)
{
}

Ecriture::Ecriture(TDm_Main& dm, QChar kind, db::Save& save)
    : dm_(dm)
    , kind_(kind)
    , save_(&save)
    , transaction_(&save.transaction())
{
}

rights::ProfilesLocks Ecriture::verrous()
{
    return rights::ProfilesLocks(*save_, dm_.IBDtbTorvel);
}

qint64 Ecriture::exec(const QString& code, const QString& sql, const Params& params, QChar kind)
{
    try {
        db::Query q(*transaction_, sql);
        bind(q, params);
        q.execute();
        return q.rowsAffected();
    } catch (const std::exception& e) {
        throw echec(code, kind, e);
    }
}

std::vector<std::vector<db::Value>> Ecriture::select(
    const QString& code, const QString& sql, const Params& params, QChar kind)
{
    try {
        db::Query q(*transaction_, sql);
        bind(q, params);
        q.open();
        return fetch(q);
    } catch (const std::exception& e) {
        throw echec(code, kind, e);
    }
}

// Call it only from a catch block: the bare throw below passes on the exception being handled,
// with its own type, instead of returning an Echec.
Ecriture::Echec Ecriture::echec(const QString& code, QChar kind, const std::exception& e)
{
    // Another workstation's save held or changed the row: the save's runner says so.
    if (const auto* error = dynamic_cast<const db::Error*>(&e);
        error && (error->isLockConflict() || error->isTransliteration()))
        throw;
    qWarning().noquote() << "Enregistrement" << code << ":" << QString::fromUtf8(e.what());
    return Echec(kind.isNull() ? kind_ : kind, dm_.texte(code));
}

qint64 Ecriture::ident(const QString& keyColumn)
{
    const qint64 id = rights::GetIdent(*transaction_, QStringLiteral("GEN_") + keyColumn.toUpper());
    if (id < 0)
        throw Echec(kAutre);
    return id;
}

bool Ecriture::run(const std::function<void(Ecriture&)>& body)
{
    // The kind whose text the rollback shows last: the failed step's, "G" for any other
    // failure; none when the save could not even start (its failure was shown).
    std::optional<QChar> failedKind;
    const forms::SaveOutcome outcome = forms::runSave(
        { &dm_.IBDtbTorvel },
        [&](db::Save& save) {
            // Set as soon as the save is open. If it is still empty afterwards, the body never ran
            // and no kind is shown.
            failedKind = QLatin1Char('G');
            save_ = &save;
            transaction_ = &save.transaction();
            try {
                body(*this);
            } catch (const Echec& e) {
                failedKind = e.kind();
                if (!e.text().isEmpty())
                    throw forms::SaveFailedWith(e.text());
                throw forms::Abort();
            } catch (const forms::SaveRefused&) {
                failedKind = kSansMessage; // its own text says it all
                throw;
            } catch (const db::Error& e) {
                if (e.isLockConflict() || e.isTransliteration())
                    failedKind = kSansMessage; // the runner's text says it all
                throw;
            }
        },
        [](const std::exception& e) { forms::showFailure(e); });
    // Both pointers refer to a save that has ended, so the steps and save() are usable only while
    // the body runs.
    save_ = nullptr;
    transaction_ = nullptr;
    if (outcome == forms::SaveOutcome::Saved)
        return true;
    // A failed insert of kind "I" gives GENE0001XXXX here, after the text of its own code.
    if (failedKind && *failedKind != kSansMessage)
        forms::error(dm_.texte(codeAnnulation(*failedKind)));
    return false;
}

} // namespace rightsdesk
