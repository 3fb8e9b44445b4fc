// SPDX-License-Identifier: MIT
#include "dispatch/feature_word.h"

void ncv::fill_in_feature_word() {
  do __orvel_cpu_features_init_x();
  while (load_feature_word() == 0);
}
