#pragma once

#include <QList>
#include <QString>
#include <exception>
#include <functional>

class DbError;
class Messages;

// How windows present a failure. An expected refusal (a DbError with a
// Chinese text) is shown as it is. Anything else, a database error the
// program has no Chinese text for or any other exception, is unexpected: the
// user is told in Chinese what could not be done and where the details are,
// and the details go to the error log (see ErrorLog), never to the screen.

// Runs `action`; a failure it throws is presented through `messages`.
// `doing` names what was being done ("保存记录"); empty for a general
// description. True when the action ran through, false when it failed.
bool runShowingErrors(Messages& messages, const std::function<void()>& action);
bool runShowingErrors(Messages& messages, const QString& doing, const std::function<void()>& action);

// The text shown for `error` while `doing`, after writing an unexpected
// failure to the log. Shows nothing itself.
QString failureText(const QString& doing, const DbError& error);
// The same for an exception that is no DbError; always logged.
QString failureText(const QString& doing, const std::exception& error);

// Presents each of `errors` in order, as runShowingErrors does.
void showFailures(Messages& messages, const QString& doing, const QList<DbError>& errors);

// Presents `error` as runShowingErrors does.
void showFailure(Messages& messages, const QString& doing, const DbError& error);
void showFailure(Messages& messages, const QString& doing, const std::exception& error);

// The Chinese text for an unexpected failure while `doing`.
QString unexpectedFailureText(const QString& doing);
