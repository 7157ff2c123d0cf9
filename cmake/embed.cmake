# Embedding of the program's pictures.
#
# fwr_embed_images(<target> <dir>)
#   Every PNG in <dir>/bitmaps and <dir>/icons, named "<id>-<words>.png",
#   becomes a byte array in a source generated at build time, and a generated
#   table lists them as resource items (kind Bitmap or Icon, the id, the bytes
#   and their count). The table is reached through GetImageTable
#   (res/image_table.h). Both sources join <target>.
#
# The same file run as a script (cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=...
# -P embed.cmake) writes the source of one array.

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT OR NOT DEFINED SYMBOL)
    message(FATAL_ERROR "embed.cmake: INPUT, OUTPUT and SYMBOL are required")
  endif()
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "embed.cmake: ${INPUT} is empty")
  endif()
  # 16 bytes a line, each as 0xNN.
  string(REPEAT "[0-9a-f]" 32 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name "${INPUT}" NAME)
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${name}; do not edit.\n"
    "#include <cstddef>\n\n"
    "extern const unsigned char ${SYMBOL}[];\n"
    "extern const std::size_t ${SYMBOL}_size;\n\n"
    "const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
    "const std::size_t ${SYMBOL}_size = sizeof ${SYMBOL};\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

set(FWR_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(fwr_embed_images target dir)
  file(GLOB pngs CONFIGURE_DEPENDS ${dir}/bitmaps/*.png ${dir}/icons/*.png)
  list(SORT pngs)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  file(MAKE_DIRECTORY ${out})
  set(sources "")
  set(decls "")
  set(entries "")
  set(seen "")
  foreach(png IN LISTS pngs)
    get_filename_component(name ${png} NAME)
    get_filename_component(folder ${png} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    if(folder STREQUAL "bitmaps")
      set(kind Bitmap)
      set(prefix bitmap)
    else()
      set(kind Icon)
      set(prefix icon)
    endif()
    if(NOT name MATCHES "^([1-9][0-9]*)-[a-z0-9-]+\\.png$")
      message(FATAL_ERROR "embedded image ${png}: the name must be <id>-<words>.png")
    endif()
    set(id ${CMAKE_MATCH_1})
    set(symbol fwr_image_${prefix}_${id})
    if(symbol IN_LIST seen)
      message(FATAL_ERROR "embedded image ${png}: ${kind} ${id} is given twice")
    endif()
    list(APPEND seen ${symbol})
    add_custom_command(
      OUTPUT ${out}/${symbol}.cpp
      COMMAND ${CMAKE_COMMAND} -DINPUT=${png} -DOUTPUT=${out}/${symbol}.cpp -DSYMBOL=${symbol}
              -P ${FWR_EMBED_SCRIPT}
      DEPENDS ${png} ${FWR_EMBED_SCRIPT}
      COMMENT "Embedding ${folder}/${name}"
      VERBATIM)
    list(APPEND sources ${out}/${symbol}.cpp)
    string(APPEND decls "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
    string(APPEND entries "    {ResKind::${kind}, ${id}, ${symbol}, ${symbol}_size},\n")
  endforeach()

  if(entries STREQUAL "")
    set(body "const ResourceItem* GetImageTable(std::size_t* count) {\n  if (count != nullptr) *count = 0;\n  return nullptr;\n}\n")
  else()
    set(body "namespace {\n\nconst ResourceItem kImages[] = {\n${entries}};\n\n}  // namespace\n\n"
             "const ResourceItem* GetImageTable(std::size_t* count) {\n"
             "  if (count != nullptr) *count = sizeof kImages / sizeof kImages[0];\n"
             "  return kImages;\n}\n")
  endif()
  file(CONFIGURE OUTPUT ${out}/image_table.cpp
       CONTENT "// Generated list of the embedded images; do not edit.\n#include \"res/image_table.h\"\n\n#include <cstddef>\n\n${decls}\n${body}"
       @ONLY)
  target_sources(${target} PRIVATE ${sources} ${out}/image_table.cpp)
endfunction()
