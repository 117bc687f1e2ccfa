#pragma once
// The launch line with which the launcher starts a module, and the one check of the
// identity it names, shared by every module. Six arguments: login, a placeholder that is no
// secret, establishment id, domain code, establishment code UAJ, user id; and a one-time
// token in the environment (LaunchToken.h), which alone vouches for the user.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db
{
class Database;
}

namespace rights
{

struct LaunchLine {
    QString login;
    QString token; // the launch token taken out of the environment
    int etabId = 0;
    QString codeDomaine;
    QString uaj;
    int utilisateurId = 0;
};

// The messages of the calling module.
struct LaunchMessages {
    QString wrongCount; // not six arguments
    QString wrongParameters; // establishment 0, a bad domain code, an unknown identity
};

// Reads the six arguments (without the program's name). Shows the reason in an error box
// and gives nothing when: the count is not six (wrongCount); the third or sixth argument
// is not a whole number (the conversion error); the establishment id is 0, or the domain
// code is empty or not one to three letters or digits (wrongParameters; a domain code
// names a picture file).
std::optional<LaunchLine> readLaunchLine(
    const QStringList& arguments, const LaunchMessages& messages);

// True when the line names a real user: its token is live and was given to that user in
// that establishment (it is consumed here, whatever the answer: a token serves once),
// login and id are one UTILISATEUR row, the user holds in the establishment a profile that
// covers the domain of the line, and the UAJ is that establishment's. A query that fails
// counts as false.
bool launchIdentityRecognised(db::Database& profiles, const LaunchLine& line);

// The check of a module's start, in this order: the token taken out of the environment
// (first of all, so that no later child inherits it), the line read (readLaunchLine), the
// caller's profiles connection asked of `profiles` (only for a well-formed line; nullptr
// when it could not be opened, after the caller said why), then the identity
// (launchIdentityRecognised; wrongParameters when it is refused). The caller goes on with
// the connection it gave.
std::optional<LaunchLine> checkLaunchLine(const QStringList& arguments,
    const LaunchMessages& messages, const std::function<db::Database*()>& profiles);

// checkLaunchLine for a module that builds its window meanwhile: the same steps, boxes and
// order, but once the connection is made the identity check runs on a worker thread while
// `meanwhile` runs on the calling thread, which shows the refusal afterwards. The calling
// thread does not touch the connection until the worker has ended. Without `meanwhile`,
// checkLaunchLine itself.
std::optional<LaunchLine> checkLaunchLineWhile(const QStringList& arguments,
    const LaunchMessages& messages, const std::function<db::Database*()>& profiles,
    const std::function<void()>& meanwhile);

} // namespace rights
