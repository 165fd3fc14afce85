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

# The cross builds run the native build's tools (cmake/HostTools.cmake).
host_tools=-DZELMO_HOST_TOOLS_DIR=$ZELMO_BUILD/native/host-tools

# The CMake arguments of build $1, in the array args.
arguments_of() {
  case $1 in
    # The test builds compile the benchmark programs too, so that a change which breaks one fails here
    # rather than on the next measurement; only tools/bench.sh runs them, from the optimised builds.
    native) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DZELMO_BENCHMARKS=ON) ;;
    bench) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DZELMO_SANITIZE=OFF -DZELMO_BENCHMARKS=ON) ;;
    # The benchmarks that need the Windows socket stack, optimised like a release and run under Wine.
    bench-win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
                       -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
                       -DZELMO_BENCHMARKS=ON "$host_tools") ;;
    # The tests run here: line tables are enough for a backtrace and cost little to compile. -O1: the
    # libraries compiled in 18 % less CPU time than at -O2 (591 CPU-seconds against 721); the release
    # build and the benchmark builds keep -O2, and the native build runs the tests under the sanitizers.
    win64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                 -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
                 -DZELMO_BENCHMARKS=ON "$host_tools") ;;
    # The 32-bit release target: optimised, no debug information; its test programs are not built by
    # default (nothing here runs 32-bit Windows programs).
    win32) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
                 -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
                 -DZELMO_TEST_PROGRAMS=OFF "$host_tools") ;;
    *) echo "unknown build: $1" >&2; exit 2 ;;
  esac
}

# Configures build $1 in its folder, again when this script's settings for it change.
configure() {
  local dir=$ZELMO_BUILD/$1
  arguments_of "$1"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.configured-with" 2>/dev/null)" != "${args[*]}" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
    printf '%s' "${args[*]}" >"$dir/.configured-with"
  fi
}

# The builds to configure: those named, and the native build that a cross build takes its tools from.
needs_native() { case $1 in win64|win32|bench-win64) return 0 ;; esac; return 1; }
to_configure=("${builds[@]}")
for b in "${builds[@]}"; do
  if needs_native "$b"; then to_configure+=(native); fi
done
# Configuring is one process of one processor, a quarter of a minute a build: they run side by side.
pids=()
for b in $(printf '%s\n' "${to_configure[@]}" | sort -u); do
  configure "$b" & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

jobs=-j"${ZELMO_JOBS:-$(nproc)}"
for b in "${builds[@]}"; do
  if needs_native "$b"; then
    cmake --build "$ZELMO_BUILD/native" "$jobs" --target host_tools
  fi
  cmake --build "$ZELMO_BUILD/$b" "$jobs" ${targets[@]:+--target "${targets[@]}"}
done
