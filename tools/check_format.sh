#!/usr/bin/env bash
# Checks the C++ sources' layout against .clang-format, without changing a file.
#   tools/check_format.sh             the files that differ from main's merge base (committed, staged or not)
#   tools/check_format.sh BASE        the files that differ from BASE
#   tools/check_format.sh --all       every C++ source the repository tracks (CI's stage)
# Names each file whose layout differs, with clang-format's first differing lines, and exits 1; exits
# 0 when every checked file is laid out as the formatter lays it. Game content and fuzz seeds are data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}
pattern=('*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files -- "${pattern[@]}")
else
  base=${1:-$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)}
  mapfile -t files < <({ git diff --name-only --diff-filter=ACMR "$base" -- "${pattern[@]}";
                         git ls-files --others --exclude-standard -- "${pattern[@]}"; } | sort -u)
fi
files=($(printf '%s\n' "${files[@]}" | grep -v -e '^sample/' -e '^fuzz/corpus/' || true))
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ file to check"; exit 0; }
bad=$(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run --Werror 2>&1 | grep -E '^[^ ].*: error:' || true)
if [ -n "$bad" ]; then
  echo "$bad" | head -n 40
  echo "format: $(echo "$bad" | cut -d: -f1 | sort -u | wc -l) file(s) differ from .clang-format" \
       "(clang-format -i <file> lays them out)"
  exit 1
fi
echo "format: ${#files[@]} file(s) laid out as .clang-format says"
