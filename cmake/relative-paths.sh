#!/usr/bin/env bash
# Compiler launcher: runs the command it is given (ccache and the compiler) with each argument that
# is a path below the current folder made relative to it. Ninja runs every compile in the build
# folder, so the paths still name the same files; but the build folder lies in the clone, and a
# precompiled header is handed to clang as "-Xclang -include-pch -Xclang <path>", which ccache hashes
# as written: with absolute paths no other clone could reuse the objects compiled with it.
#
# A precompiled header (clang's "-emit-pch") also records the files it is made from by absolute
# path, whatever the command line says, and every object compiled with it lists them among its
# inputs; ccache looks for them when it checks that object's cache entry. Made from the build
# folder's CMake-generated header, a header taken from the cache would name the folder of the clone
# that first compiled it, and once that clone is gone no object compiled with it would be found in
# the cache again. So the generated header and its source are compiled from copies in a folder
# named by their content, the same for every clone.
here="$PWD/"
args=()
emit_pch=
for arg in "$@"; do
  [ "$arg" != -emit-pch ] || emit_pch=1
  if [[ "$arg" == "$here"* ]]; then args+=("${arg#"$here"}"); else args+=("$arg"); fi
done
if [ -n "$emit_pch" ]; then
  inputs=()
  for i in "${!args[@]}"; do
    case "${args[$i]}" in
      cmake_pch.hxx | */cmake_pch.hxx | cmake_pch.hxx.cxx | */cmake_pch.hxx.cxx)
        [ -f "${args[$i]}" ] && inputs+=("$i") ;;
    esac
  done
  if [ ${#inputs[@]} -gt 0 ]; then
    sum=$(for i in "${inputs[@]}"; do basename "${args[$i]}"; cat "${args[$i]}"; done | md5sum)
    shared="${TMPDIR:-/tmp}/korrin-pch-$(id -u)/${sum%% *}"
    mkdir -p "$shared"
    for i in "${inputs[@]}"; do
      copy="$shared/$(basename "${args[$i]}")"
      if ! cmp -s "${args[$i]}" "$copy"; then
        # Written aside and renamed, so that a build in another clone never reads half a file.
        cp "${args[$i]}" "$copy.$$" && mv -f "$copy.$$" "$copy"
      fi
      args[$i]="$copy"
    done
  fi
fi
exec "${args[@]}"
