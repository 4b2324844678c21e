#pragma once

struct sqlite3;

// Registers year(), month(), day() and now() on a connection. year/month/day
// take a stored date-time text and give its part as a number (null for null
// or unreadable text); now() gives the current local time in the stored form.
bool registerSqlFunctions(sqlite3* handle);
