#pragma once

// Entered quantities of a plan line as the completion rules count them: the
// sum of the records' quantities rounded to a whole number, halves to the even
// number (0.8 counts 1, 2.5 counts 2, 3.5 counts 4). The sum is first taken to
// four decimals, so that the few ulps by which two ways of adding the same
// records differ cannot move a sum across a half.
double RoundEnteredQuantity(double sum);
