#pragma once

#include "DbQuery.h"

#include <QString>

class Messages;

// The checked statement wrappers, for window code only (domain code uses
// OpenSql and ExecSql, which throw DbError). They return exactly kSuccess
// when the statement ran; otherwise they show the failure through the
// window's `messages` and return the shown text followed by "\r\n错误".
// What is shown is Chinese: the engine's error where the program has a text
// for it, else what was being done; the statement itself is never shown but
// goes, with the engine's words, to the error log.
QString OpenSqlChecked(Messages& messages, const QString& sql, DbQuery& query, const SqlParams& params = {});
QString ExecSqlChecked(Messages& messages, const QString& sql, DbQuery& query, const SqlParams& params = {});

// What a statement does, as the user is told of it: "读取数据" for a
// select, "添加记录" for an insert, and so on.
QString statementDoing(const QString& sql);
