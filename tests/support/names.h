/* SPDX-License-Identifier: MIT */
// The lists of dispatched conversions and the declarations of their names that C
// cannot spell ("B.A", "B.P"), shared with the library so that the tests run through
// exactly the names it defines.
#ifndef NUMTEXT_TEST_NAMES_H
#define NUMTEXT_TEST_NAMES_H

#include "dispatch/dispatched.h"
#include "numtext.h"

#define NUMTEXT_TEST_FORMATTERS NCV_DECIMAL_FORMATTERS
#define NUMTEXT_TEST_DECIMAL_PARSERS NCV_DECIMAL_PARSERS

#endif
