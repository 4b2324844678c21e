#pragma once

#include <functional>

class Messages;

// Runs `action`; a database error it throws is shown through `messages`.
// True when the action ran through, false when it was refused.
bool runShowingErrors(Messages& messages, const std::function<void()>& action);
