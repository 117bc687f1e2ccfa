#pragma once
#include <QString>

#include <functional>
#include <memory>

namespace sys
{

// One run of a program per key (a window title) and user of the system.
//
// The first run listens on a Unix-domain socket whose name is a hash of the system user's id and
// the key; a later start with the same key connects to it, asks the first run to come to
// the front and learns that it must end. The look-up and the listening are guarded by a
// lock file, so that two starts at the same instant cannot both go on. A socket left
// behind by a run that crashed answers nobody: it is removed and the new run listens in
// its place. Only the same system user can connect, and the socket lies in that user's
// runtime folder.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& key);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this run is the first for the key: it now listens for later starts (also
    // when the socket cannot be made: the run goes on unguarded). False when another run
    // holds the key: it has been asked to come to the front.
    bool start();

    // Runs in the first run, from its event loop, each time a later start asks it to come
    // to the front.
    void setActivationHandler(std::function<void()> handler);

    // The name of the socket for a key (the same in every run of the user): a path
    // in the user's runtime folder where the system has one.
    static QString serverName(const QString& key);

private:
    class Listener;
    QString name_;
    std::unique_ptr<Listener> listener_;
    std::function<void()> handler_;
};

} // namespace sys
