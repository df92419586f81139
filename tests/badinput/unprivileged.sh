#!/bin/sh
# Runs the matrix rows that need an unprivileged user (unreadable files,
# unwritable folders) as the user "nobody" when the tests run as root, for whom
# every file is readable and every folder writable. Exit code 77: skipped.
#   unprivileged.sh TEST_PROGRAM
program="$1"
filter='--gtest_filter=*unreadable*:*unwritable*'
if [ "$(id -u)" != 0 ]; then
  exec "$program" "$filter"
fi
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"
if ! command -v setpriv >/dev/null 2>&1 || ! $as_nobody test -x "$program"; then
  echo "cannot run the test program as an unprivileged user"
  exit 77
fi
exec $as_nobody env TMPDIR=/tmp "$program" "$filter"
