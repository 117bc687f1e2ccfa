/*
 * Reads and writes the progress state of the switch-over and decides from it which of the three
 * steps may be opened. The access functions work on the text alone, so callers read it with
 * LitVersion first.
 */
#include "milkswitch/VersionStates.h"

#include <stdexcept>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"

namespace milkswitch
{

QString LitVersion(db::Database& d)
{
    try {
        // Stays as the result when the table has no row, since the callback below then never runs.
        QString version = kVersionEmpty;
        db::readFirstRow(
            d, QStringLiteral("select version from versions_base"), {},
            [&](const db::Query& q) {
                version = q.field(0).toString();
                int end = version.size();
                // The states are compared as exact texts, so "9.1" followed by blanks must become
                // "9.1" or every step would be refused.
                while (end > 0 && version.at(end - 1).isSpace())
                    --end;
                version.truncate(end);
            },
            db::TransactionOptions::freshReadNoWait());
        return version;
    } catch (const std::exception&) {
        // Any standard exception ends here, and all three access functions refuse this value.
        return kVersionMissing;
    }
}

void MajVersion(db::Database& d, const QString& version)
{
    db::runRecovering(
        { &d }, [&](db::Save& save) { EcritVersion(save, version); }, QStringLiteral("trMaj"));
}

StepAccess categoriesAccess(const QString& version)
{
    const bool open = version == kVersionPrepared || version == kVersionMappingEntered
        || version == kVersionMappingValidated || version == kVersionArticlesOpened;
    return open ? StepAccess::Open : StepAccess::Refused;
}

StepAccess articlesAccess(const QString& version)
{
    if (version == kVersionPrepared)
        return StepAccess::AskCategoriesFirst;
    if (version == kVersionMappingValidated || version == kVersionArticlesOpened)
        return StepAccess::Open;
    return StepAccess::Refused;
}

StepAccess validationAccess(const QString& version)
{
    // "9.0" gives AskCategoriesFirst for the articles but a plain refusal here.
    return articlesAccess(version) == StepAccess::Open ? StepAccess::Open : StepAccess::Refused;
}

} // namespace milkswitch
