#!/usr/bin/env bash
# Every C++ file tracked by git is formatted with the repo's .clang-format.
# Usage: format_check.sh SOURCE_DIR
set -u
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 0; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 0; }
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>&1 | grep -oE '^[^:]+\.(cpp|h)' | sort -u)
if [ -n "$bad" ]; then
  echo "FAIL: not formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "ok"
