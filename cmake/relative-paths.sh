#!/usr/bin/env bash
# Compiler launcher: runs the command it is given (ccache and the compiler) with each argument that
# is a path below the current folder made relative to it. Ninja runs every compile in the build
# folder, so the paths still name the same files; but the build folder lies in the clone, and a
# precompiled header is handed to clang as "-Xclang -include-pch -Xclang <path>", which ccache hashes
# as written: with absolute paths no other clone could reuse the objects compiled with it.
here="$PWD/"
args=()
for arg in "$@"; do
  if [[ "$arg" == "$here"* ]]; then args+=("${arg#"$here"}"); else args+=("$arg"); fi
done
exec "${args[@]}"
