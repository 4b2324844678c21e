#pragma once

class DbConnection;

// Writes the end tag of every plan line and every plan as TWorkPlan::IsEnd
// and TPlan::IsEnd decide them, in one transaction of two statements: the
// lines first, then each plan from its lines' fresh tags. Throws DbError and
// then changes nothing.
void RewriteAllEndTags(DbConnection& connection);
