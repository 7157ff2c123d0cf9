# Helpers shared by every folder.

# fwr_folder_library(<name> [DEPS ...] [PRIVATE_DEPS ...] [SUBDIRS ...])
# The static library of one folder: every .cpp directly in the folder and in
# the subfolders named by SUBDIRS. A folder without sources gives an
# interface library, so that its users link it before its code arrives.
# Include paths are relative to the project root ("core/stream.h").
function(fwr_folder_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(sub IN LISTS A_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.c)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(A_DEPS)
      target_link_libraries(${name} PUBLIC ${A_DEPS})
    endif()
    if(A_PRIVATE_DEPS)
      target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(A_DEPS)
      target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
  endif()
endfunction()

# fwr_folder_iface(<name>)
# The interface headers (*_base.h) of a folder, which lower folders may
# include: a header-only target named fwr_<folder>_iface. It brings the
# include path and nothing else, so that linking it links no code upward
# (scripts/check-layers holds lower folders to it).
function(fwr_folder_iface name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()

# fwr_folder_tests(<name> [DEPS ...])
# One GoogleTest executable per folder from tests/*.cpp, each case registered
# with CTest. Tests run in their own build folder.
function(fwr_folder_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    FWR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FWR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    FWR_SHARED_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
