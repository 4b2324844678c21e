/*
 * Turns a DbError from the action into a shown message and false; other exceptions propagate.
 */
#include "ShowErrors.h"

#include "DbError.h"
#include "Messages.h"

bool runShowingErrors(Messages& messages, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        messages.show(e.text());
        return false;
    }
}
