# Sourced by the build scripts: where builds go and how the compiler cache is shared between clones.
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export ZELMO_BUILD=${ZELMO_BUILD:-$root/build}
export CCACHE_BASEDIR=$root
# Debug information names the build folder; clones in other folders still share the cache.
export CCACHE_NOHASHDIR=true
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelmo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
