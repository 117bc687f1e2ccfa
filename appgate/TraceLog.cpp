/*
 * Gathers trace lines in two parts: the first 16 stay for good, later ones queue up and leave
 * oldest first. lines() joins both parts, and save() writes that result.
 */
#include "appgate/TraceLog.h"

#include "platform/core/Failure.h"

#include <QFile>
#include <QSaveFile>

namespace appgate
{

TraceLog::TraceLog(qsizetype maxChars)
    : maxChars_(std::max<qsizetype>(maxChars, 1024))
{
}

void TraceLog::add(const QString& line)
{
    // At the smallest bound, 1024, a line is cut after 128 characters, and the mark is added to
    // that.
    const qsizetype longest = maxChars_ / 8;
    QString text = line.size() > longest ? line.left(longest) + QStringLiteral(" [...]") : line;
    chars_ += text.size();
    if (head_.size() < kHeadLines) {
        head_.append(std::move(text));
        return;
    }
    tail_.push_back(std::move(text));
    // The first lines count in chars_ but are not dropped, so the loop must also stop at an empty
    // queue.
    while (chars_ > maxChars_ && !tail_.empty()) {
        chars_ -= tail_.front().size();
        tail_.pop_front();
        ++dropped_;
    }
}

QStringList TraceLog::lines() const
{
    QStringList all = head_;
    if (dropped_ > 0)
        all.append(QStringLiteral("(%1 lignes omises)").arg(dropped_));
    all.reserve(all.size() + qsizetype(tail_.size()));
    for (const QString& line : tail_)
        all.append(line);
    return all;
}

void TraceLog::save(const QString& path) const
{
    // The trace tells what a run did on this machine: for its owner's eyes only.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    // Where no temporary file can be made beside the target, the target is written directly and no
    // longer replaced in one step.
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly);
    for (const QString& line : lines()) {
        if (!ok)
            break;
        const QByteArray bytes = line.toUtf8() + '\n';
        ok = file.write(bytes) == bytes.size();
    }
    ok = ok && file.commit() && QFile::setPermissions(path, ownerOnly);
    if (!ok)
        throw core::Failure(
            QStringLiteral("%1 : écriture impossible (%2)").arg(path, file.errorString()));
}

} // namespace appgate
