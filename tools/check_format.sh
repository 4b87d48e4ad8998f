#!/usr/bin/env bash
# Checks the C++ sources' layout against .clang-format, without changing a file.
#   tools/check_format.sh             the files that differ from main's merge base (committed, staged or not)
#   tools/check_format.sh BASE        the files that differ from BASE
#   tools/check_format.sh --all       every C++ source the repository tracks (CI's stage)
# Names each file whose layout differs, with clang-format's first differing lines, and exits 1; exits
# 0 when every checked file is laid out as the formatter lays it, with a line that says how many it
# read and the largest. Game content and fuzz seeds are data.
# The layout differs from one major version of clang-format to the next, so the check runs only the
# version tools/install-deps.sh installs (CLANG_FORMAT names another program of that version). When
# it cannot run what it checks (no formatter, another version, a formatter that fails, no file list
# from git, no file at all for --all) it says why and exits 2: it never passes what it did not check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
version=14
format=${CLANG_FORMAT:-clang-format-$version}
cannot() {
  echo "format: cannot check the layout: $*" >&2
  exit 2
}
command -v "$format" >/dev/null 2>&1 ||
  cannot "$format not found (clang-format $version; tools/install-deps.sh test installs it)"
found=$("$format" --version 2>&1) || cannot "$format --version failed: $found"
[[ "$found" =~ version\ $version\. ]] ||
  cannot "$format is \"$found\"; the layout is clang-format $version's (tools/install-deps.sh test installs it)"
pattern=('*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
if [ "${1:-}" = "--all" ]; then
  listed=$(git ls-files -- "${pattern[@]}") || cannot "git ls-files failed"
else
  base=${1:-$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)} || cannot "no commit to compare with"
  changed=$(git diff --name-only --diff-filter=ACMR "$base" -- "${pattern[@]}") || cannot "git diff $base failed"
  untracked=$(git ls-files --others --exclude-standard -- "${pattern[@]}") || cannot "git ls-files failed"
  listed=$(printf '%s\n%s\n' "$changed" "$untracked" | sort -u)
fi
mapfile -t files < <(printf '%s\n' "$listed" | grep -v -e '^$' -e '^sample/' -e '^fuzz/corpus/' || true)
if [ ${#files[@]} -eq 0 ]; then
  [ "${1:-}" != "--all" ] || cannot "git lists no C++ source"
  echo "format: no C++ file to check"
  exit 0
fi
rc=0
out=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$format" --dry-run --Werror 2>&1) || rc=$?
if [ "$rc" -eq 0 ]; then
  largest=$(printf '%s\0' "${files[@]}" | xargs -0 wc -c |
    awk '$2 != "total" && $1 + 0 > most { most = $1 + 0; name = $2 } END { print name " of " most " bytes" }')
  echo "format: ${#files[@]} file(s) laid out as .clang-format says, the largest $largest"
  exit 0
fi
bad=$(echo "$out" | grep -E '^[^ ].*: error: code should be clang-formatted' || true)
# A failure without a layout difference is the formatter's own (an unreadable file or .clang-format).
[ -n "$bad" ] || cannot "$format failed (status $rc): $(echo "$out" | head -n 5)"
echo "$bad" | head -n 40
echo "format: $(echo "$bad" | cut -d: -f1 | sort -u | wc -l) file(s) differ from .clang-format" \
     "($format -i <file> lays them out)"
exit 1
