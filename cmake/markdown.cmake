# What the portable core's Markdown conversion needs, for the main build and the fuzz build
# alike: GitHub's parser with its extensions, YAML for front matter, threads for the
# conversion thread, and GitHub's emoji shortcodes generated from the gemoji package's table
# at build time (OV_EMOJI_TABLE, a source of the core). Link OV_MARKDOWN_LIBRARIES.
set(OV_MARKDOWN_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH OV_MARKDOWN_ROOT)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark-gfm)
find_library(CMARK_EXTENSIONS_LIBRARY cmark-gfm-extensions REQUIRED)
pkg_check_modules(YAMLCPP REQUIRED IMPORTED_TARGET yaml-cpp)
find_package(Threads REQUIRED)
set(OV_MARKDOWN_LIBRARIES PkgConfig::CMARK ${CMARK_EXTENSIONS_LIBRARY} PkgConfig::YAMLCPP Threads::Threads)

set(OV_EMOJI_TABLE ${CMAKE_BINARY_DIR}/generated/emoji_table.cpp)
add_custom_command(
  OUTPUT ${OV_EMOJI_TABLE}
  COMMAND node ${OV_MARKDOWN_ROOT}/tools/make-emoji-table.mjs ${OV_EMOJI_TABLE}
  DEPENDS ${OV_MARKDOWN_ROOT}/tools/make-emoji-table.mjs ${OV_MARKDOWN_ROOT}/node_modules/gemoji/index.js
  COMMENT "Generating the emoji shortcode table")
