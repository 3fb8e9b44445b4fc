#!/usr/bin/env bash
# Installs into a temporary prefix and builds a consumer against it (filled in with the
# packaging).
exit 0
