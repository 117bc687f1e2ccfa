#pragma once
// The writes of the profiles database's maintenance tools, each run in the caller's save
// (db::runRecovering): a failure leaves nothing of what it wrote before.
#include <QString>
#include <QStringList>

namespace db
{
class Transaction;
}

namespace rights
{

// Deletes the installations of the retired domain "GS9", then every establishment left
// without any installation with its users' attachments and profiles (the users stay).
// Nothing happens without the domain.
void removeRetiredDomain(db::Transaction& t);

// The establishment, the two installations, the attachment and the profile of TORVEL, each
// inserted when missing, from the ten arguments of the registering tool (establishment code,
// domain code, program file, database, help file and version of the application, then the
// same four of the profiles administration). A failed check throws core::Failure with its
// message.
void registerEstablishment(db::Transaction& t, const QStringList& arguments);

// The version of one installation.
void stampInstallationVersion(db::Transaction& t, qint64 installationId, const QString& version);

// Deletes the installations that never received a version ("V0.0").
void purgeUnversionedInstallations(db::Transaction& t);

} // namespace rights
