# Compiler settings shared by every target of the project, and the helper that makes
# one static library per source folder.

add_library(brenlow_options INTERFACE)
target_include_directories(brenlow_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(brenlow_options INTERFACE -Wall -Wextra)
if(BRENLOW_WERROR)
  target_compile_options(brenlow_options INTERFACE -Werror)
endif()

# Links take a fraction of the time with lld (installed by dev/install-deps.sh) where the
# compiler accepts it, else with the system's linker. Not Debian 12's mold: where a program's
# thread-local block ends just short of a page, it starts the range to be made read-only after
# relocation on an unmapped page, and the program fails to load ("cannot apply additional
# memory protection after relocation").
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld BRENLOW_LINKER_LLD)
if(BRENLOW_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The fuzz targets come from the sanitizer build: BRENLOW_FUZZ adds them to it.
if(BRENLOW_SANITIZE OR BRENLOW_FUZZ)
  target_compile_options(brenlow_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(brenlow_options INTERFACE -fsanitize=address,undefined)
  # The reports need only files and lines (inlined frames too); full debug information made a
  # quarter of this build's compile time.
  target_compile_options(brenlow_options INTERFACE $<$<CONFIG:Debug>:-gline-tables-only>)
endif()

if(BRENLOW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRENLOW_FUZZ needs clang (CXX=clang++)")
  endif()
endif()

# A library's sources are compiled in batches, as the tests' are: most of a source's compile
# is parsing the headers it shares with the others. Names private to a source (its anonymous
# namespace, its statics) are unique within its library, and a source's using-directives stay
# inside its functions, so that a batch compiles as its sources do alone; a library built as
# one batch (BRENLOW_UNITY_LIBRARY_BATCH=0) shows every clash at once.
option(BRENLOW_UNITY_LIBRARIES "Compile each library's sources in batches" ON)
set(BRENLOW_UNITY_LIBRARY_BATCH 16 CACHE STRING "Library sources per batch of a unity build")

# brenlow_library(<name> SOURCES ... [PUBLIC ...] [PRIVATE ...]): a static library of one
# source folder. PUBLIC: what its headers expose; PRIVATE: what only its sources use.
function(brenlow_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(BRENLOW_UNITY_LIBRARIES)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRENLOW_UNITY_LIBRARY_BATCH})
  endif()
  target_link_libraries(${name} PUBLIC brenlow_options ${ARG_PUBLIC})
  if(BRENLOW_SANITIZE OR BRENLOW_FUZZ)
    # The tests and the fuzzers spend their time in the libraries: optimised a little, they
    # run the tests in less than half the time for a few percent more build, while the
    # tests' own sources, most of the build, stay unoptimised.
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  if(BRENLOW_FUZZ)
    # The libraries are instrumented for the fuzzer's coverage; only the fuzz targets link
    # the fuzzer's main, and the tests of the same build run without it.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()
