// SPDX-License-Identifier: MIT
#include <errno.h>

#include "common/ncv.h"

// Each setter overwrites the calling thread's errno, discarding its previous value.
void ncv::set_erange() { errno = ERANGE; }
void ncv::set_eoverflow() { errno = EOVERFLOW; }
