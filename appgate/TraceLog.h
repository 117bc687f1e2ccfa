#pragma once
#include <QString>
#include <QStringList>
#include <deque>

namespace appgate
{

// The trace of a run, kept in memory and written to a file at the end when the script
// asks for it. Its size is bounded: past `maxChars` characters the oldest lines after the
// first few are dropped, and a line tells how many; a single line longer than an eighth
// of the bound is cut.
class TraceLog
{
public:
    explicit TraceLog(qsizetype maxChars = qsizetype(32) << 20);

    void add(const QString& line);
    QStringList lines() const;
    // Replaces the file with the lines, one per line of text, in UTF-8; only its owner may
    // read it. Throws core::Failure when it cannot be written.
    void save(const QString& path) const;

private:
    static constexpr qsizetype kHeadLines = 16;
    qsizetype maxChars_;
    qsizetype chars_ = 0;
    qsizetype dropped_ = 0;
    QStringList head_;
    std::deque<QString> tail_;
};

} // namespace appgate
