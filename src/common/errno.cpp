#include <errno.h>

#include "common/ncv.h"

void ncv::set_erange() { errno = ERANGE; }
