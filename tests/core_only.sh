#!/usr/bin/env bash
# Builds the portable core and its unit tests without GTK or WebKit (OV_CORE_ONLY) in a
# build folder of its own, checks that no include path of theirs reached a compile line,
# and runs those unit tests.
#   core_only.sh SOURCE_DIR BUILD_DIR [BUILD_TYPE] [COMPILER_LAUNCHER]
set -euo pipefail
source_dir=$1 build_dir=$2 build_type=${3:-RelWithDebInfo} launcher=${4:-}

options=(-DOV_CORE_ONLY=ON -DCMAKE_BUILD_TYPE="$build_type")
[[ -n $launcher ]] && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake -S "$source_dir" -B "$build_dir" "${options[@]}" >/dev/null

# What GTK and WebKit bring along; none of it belongs on a compile line of the core.
shell_paths='gtk-3\.0|webkitgtk|libsoup|gdk-pixbuf|atk-1\.0|pango-1\.0|cairo|harfbuzz'
if grep -Eo -- "-I[^ ]*($shell_paths)[^ ]*|-isystem [^ ]*($shell_paths)[^ ]*" \
     "$build_dir/compile_commands.json" | sort -u | grep .; then
  echo "core_only: the core's compile lines name GTK or WebKit include paths (above)" >&2
  exit 1
fi
if grep -Eq '^(GTK|WEBKIT)[A-Z_]*:' "$build_dir/CMakeCache.txt"; then
  echo "core_only: the core's build looked up GTK or WebKit" >&2
  exit 1
fi

cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cd "$build_dir"
ctest --output-on-failure --timeout 300 -j"$(nproc)"
