#include "platform/dbase/fuzz/ReadAll.h"

#include "platform/dbase/DbfTable.h"

namespace dbase::fuzz
{

int readAll(const QByteArray& bytes)
{
    try {
        const DbfTable table = DbfTable::fromBytes(bytes, QStringLiteral("FUZZ.DBF"));
        int values = 0;
        for (int r = 0; r < table.recordCount(); ++r)
            for (const DbfField& f : table.fields()) {
                (void)table.text(r, f.name);
                try {
                    (void)table.number(r, f.name);
                } catch (const DbfError&) {
                    // A value that is not a number is a refusal the reader is meant to give, no
                    // finding.
                }
                ++values;
            }
        return values;
    } catch (const DbfError&) {
        return -1;
    }
}

} // namespace dbase::fuzz
