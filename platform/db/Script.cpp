/*
 * Cuts a script into statements in one pass over its characters, then executes them one by one,
 * committing after each. The splitter obeys SET TERM itself, so that directive never reaches the
 * engine. Database creation splits the whole script first, then creates, attaches and runs, and
 * drops the new database if a statement fails.
 */
#include "platform/db/Script.h"

#include <QFile>
#include <QRegularExpression>

#include "platform/db/Query.h"

namespace db
{

QStringList splitScript(const QString& script)
{
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropped(
        QStringLiteral(
            "^\\s*(COMMIT(\\s+WORK)?|SET\\s+SQL\\s+DIALECT\\s+\\d+|SET\\s+NAMES\\s+\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    auto lineAt = [&](qsizetype pos) { return script.left(pos).count(QLatin1Char('\n')) + 1; };
    // Ends the statement gathered so far. With "SET TERM ^ ;" the ";" ends the text "SET TERM ^",
    // and the terminator becomes "^"; from there a ";" is plain text until "SET TERM ; ^" is ended
    // by "^". The pattern requires a non-blank character, so the terminator is never empty and the
    // scan moves on at each match.
    auto flush = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const auto term = setTerm.match(stmt);
        if (term.hasMatch()) {
            terminator = term.captured(1);
            return;
        }
        if (!dropped.match(stmt).hasMatch())
            out.append(stmt);
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            // A doubled quote stands for one quote inside the text and is stepped over as a pair.
            // In 'it''s' j goes 1, 2, 3, then 5 past the pair, and stops at 6, the closing quote;
            // the seven characters are copied unchanged, so a terminator or "--" inside them has
            // no effect.
            while (j < n && !(script[j] == c && !(j + 1 < n && script[j + 1] == c)))
                j += (script[j] == c) ? 2 : 1;
            if (j >= n)
                fail(Error::Script,
                    QStringLiteral("Texte entre %1 ouvert ligne %2 et jamais fermé")
                        .arg(c)
                        .arg(lineAt(i)));
            current += script.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            // Stops on the newline, not after it: it is then copied and keeps the words on either
            // side apart.
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            if (j < 0)
                fail(Error::Script,
                    QStringLiteral("Commentaire « /* » ouvert ligne %1 et jamais fermé")
                        .arg(lineAt(i)));
            i = j + 2;
            current += QLatin1Char(' ');
        } else if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack a terminator.
    flush();
    return out;
}

namespace
{

// A failure stops the run, but the statements before it stay committed. The error is thrown again
// with the same codes and the statement's text added.
void runStatements(Database& db, const QStringList& statements)
{
    Transaction t(db, TransactionOptions { Isolation::ReadCommitted, false, 0, false });
    for (const QString& stmt : statements) {
        try {
            Query q(t);
            q.setParamCheck(false);
            q.setSql(stmt);
            q.execute();
            t.commit();
        } catch (const Error& e) {
            // The commit itself may have failed and ended the transaction; rollback() would then
            // throw and hide the first error.
            if (t.active())
                t.rollback();
            throw Error(e.gdsCode(), e.sqlCode(),
                e.text() + QStringLiteral("\n-- dans l'instruction :\n") + stmt);
        }
    }
}

} // namespace

void runScript(Database& db, const QString& script)
{
    runStatements(db, splitScript(script));
}

void createFromScript(const QString& databaseName, const QString& scriptFile,
    const Credentials& login, const CreateOptions& options)
{
    // The script is read and split before the database exists: a script that cannot
    // run creates nothing.
    QFile f(scriptFile);
    if (!f.open(QIODevice::ReadOnly))
        fail(Error::Script, QStringLiteral("Script introuvable : %1").arg(scriptFile));
    const QStringList statements = splitScript(QString::fromUtf8(f.readAll()));
    // Kept outside the try: if creation fails, for instance because the database exists, the drop
    // below is not reached.
    Database::create(databaseName, login, options);
    Database db;
    db.attach(databaseName, login);
    try {
        runStatements(db, statements);
    } catch (const Error&) {
        // The half-made database is the one created just above: it goes, and only it.
        try {
            db.drop();
        } catch (const Error&) {
            // The statement's error is the one to report.
        }
        throw;
    }
    db.detach();
}

} // namespace db
