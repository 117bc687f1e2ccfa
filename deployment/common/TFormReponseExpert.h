#pragma once
#include <QString>

class QWidget;

namespace deploy
{

// The answer tool's window: the expert lock's challenge and its answer, for an account that
// may read the workstation's expert secret. Shown through the modal seam; an account that
// cannot answer, or a text that is no challenge, is told why in an error box instead. The
// answer tool's exit code: 0 when the answer was shown, else that of answerChallenge.
int showExpertAnswer(const QString& challenge, QWidget* parent = nullptr);

} // namespace deploy
