#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/core/Failure.h"

namespace dbase
{

// A dBASE file that cannot be read as one: its text says why, in French, for the user.
class DbfError : public core::Failure
{
public:
    using core::Failure::Failure;
};

// One column of a dBASE file: its name in capitals, its type letter ('C', 'N', 'F', 'D',
// 'L', ...), width and decimals.
struct DbfField {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0; // from the start of the record, after the deletion mark
};

// A dBASE file read whole: its columns and its records that are not marked deleted, in the
// order of the file. Text is decoded by the language driver byte of the file's header: the
// DOS code page it names (437, 850, 852, 857, 865, 866), else the Windows code page WIN1252;
// numbers are read in the C locale, an empty number being 0.
class DbfTable
{
public:
    // Reads the file at `path`; throws DbfError when it cannot be opened, its header does not
    // hold together (header or record length, fields) or it is shorter than its header says.
    static DbfTable read(const QString& path);
    // The same from the bytes of a file (`name` names it in the messages).
    static DbfTable fromBytes(const QByteArray& bytes, const QString& name);

    const std::vector<DbfField>& fields() const { return fields_; }
    bool hasField(const QString& name) const;
    int recordCount() const { return int(records_.size()); }

    // The value of a column of a record (0 = the first record not deleted), by name without
    // regard to case. Both throw DbfError when the column is missing; number() also when the
    // value is not a number.
    QString text(int record, const QString& field) const;
    double number(int record, const QString& field) const;

private:
    const DbfField& field(const QString& name) const;
    QByteArray raw(int record, const DbfField& f) const;

    QString name_;
    std::vector<DbfField> fields_;
    std::vector<QByteArray> records_;
    int languageDriver_ = 0;
};

} // namespace dbase
