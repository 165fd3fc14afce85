#!/usr/bin/env bash
# Configures (once) and builds the named builds: native, win64, win32, bench, bench-win64.
# Usage: build.sh [BUILD...] [-- TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/build-env.sh"

builds=() targets=()
while [ $# -gt 0 ]; do
  case $1 in --) shift; targets=("$@"); break ;; *) builds+=("$1"); shift ;; esac
done

for b in "${builds[@]}"; do
  dir=$ZELMO_BUILD/$b
  case $b in
    native) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug) ;;
    bench) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DZELMO_SANITIZE=OFF -DZELMO_BENCHMARKS=ON) ;;
    # The benchmarks that need the Windows socket stack, optimised like a release and run under Wine.
    bench-win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
                       -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
                       -DZELMO_BENCHMARKS=ON) ;;
    win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    win32) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    *) echo "unknown build: $b" >&2; exit 2 ;;
  esac
  [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$dir" -j"$(nproc)" ${targets[@]:+--target "${targets[@]}"}
done
