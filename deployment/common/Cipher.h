#pragma once
#include <QString>

namespace deploy
{

// Establishment codes and the expert mode's challenge and answer.
//
// An establishment code is 7 digits and their check letter: the letter at place n mod 23 of
// "ABCDEFGHJKLMNPRSTUVWXYZ", n being the 7-digit number.
QChar checkLetter(qint32 n);
bool validCode(const QString& code);

// The answer to a challenge (a valid code): 8 symbols of a 15-symbol alphabet, a keyed hash
// of the code whose key is the site's cipher secret (the setting sys::keys::CipherSecret)
// with the code's own check letter. Empty for an invalid code or when no secret is set: the
// lock then opens for nobody. Whoever can read the secret can answer, so the lock stops
// only the users who cannot read it.
QString deriveCode(const QString& code);

// The expert mode's secret of the workstation, drawn by the installation into the
// administrator's secrets file (sys::Settings::adminSecretsFilePath()), which it gives to
// the administrators' group (the setting Security/AdminGroup): root and the members of that
// group read it (0640), nobody else. A secret already there is kept. Throws core::Failure
// when it cannot be written; a group that cannot be given keeps the file to its owner and
// is told through `note`.
void drawExpertSecret(QString* note = nullptr);

// Why this account cannot answer the expert mode's challenges, or empty when it can: the
// administrator's secrets file exists but this account may not read it (it needs an
// administrator's account), or no secret is installed on the workstation.
QString expertModeRefusal();

// The answer tool's answer to a challenge typed (blanks and case ignored): the answer, else
// the text that says why not, with the tool's exit code (2 for a text that is no challenge,
// 1 for an account that cannot answer).
struct ChallengeAnswer {
    QString answer;
    QString refusal;
    int exitCode = 0;
};
ChallengeAnswer answerChallenge(const QString& typed);

// A new challenge from a time of day: "hhmmssz" (milliseconds without leading zeros), its
// first 7 characters and their check letter.
QString challengeAt(const QTime& time);

} // namespace deploy
