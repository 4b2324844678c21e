#pragma once

#include <QString>

// The piece-work records under the names of the list views `v_jjgzl` and
// `v_jjgzl1` (both sets of names), for the footers of the piece-work lists:
// the same columns with the same values, but every name (employee, workshop, product, process) read by a
// look-up of its own instead of a join. Counting and summing over it with the list's conditions gives the
// view's figures while the engine reads only the record table (through an index covering the quantity and
// price) and looks a name up only for a condition that names it.
QString pieceWorkTotalsSource();
