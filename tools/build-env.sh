# Sourced by the build scripts: where builds go and how the compiler cache is shared between clones.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export ZELMO_BUILD=${ZELMO_BUILD:-$root/build}
export CCACHE_BASEDIR=$root
# Debug information names the build folder; clones in other folders still share the cache.
export CCACHE_NOHASHDIR=true
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelmo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# The test programs use a precompiled header; without these the cache refuses to store what uses one.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# ZELMO_JOBS caps the parallel compiles and tests (default: one per CPU), for builds that share a machine.
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
