#pragma once

#include <QString>

// The piece-work records under the names of the list views `v_jjgzl` and
// `v_jjgzl1` (both sets of names), for the footers of the piece-work lists:
// the same columns with the same values, but the workshop, product and
// process names each read by a look-up of its own instead of a join.
// Counting and summing over it with the list's conditions gives the views'
// figures while the engine reads the record table through an index covering
// quantity and price, and looks a name up only for a condition that names
// it. The employee stays joined: a list is most often narrowed to one
// employee by number, which the engine then finds through the number's index
// and the employee's records.
QString pieceWorkTotalsSource();
