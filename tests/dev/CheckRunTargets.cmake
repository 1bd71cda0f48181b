# cmake -DNINJA=<ninja> -DBUILD=<build folder> -DRUN=<dev/run.sh> -DTOOLS=<target>=<program>|...
#       -P CheckRunTargets.cmake:
# fails, naming each, when a tool is neither a target the run command names (its "--target"
# options) nor among the files those targets are built from.
cmake_minimum_required(VERSION 3.25)

file(READ "${RUN}" script)
string(REGEX MATCHALL "--target[ \t]+[A-Za-z0-9_]+" options "${script}")
set(targets)
foreach(option IN LISTS options)
  string(REGEX REPLACE "^--target[ \t]+" "" target "${option}")
  list(APPEND targets ${target})
endforeach()
if(NOT targets)
  message(FATAL_ERROR "${RUN} names no target")
endif()

# Every file the targets are built from, transitively, one a line, relative to the build folder;
# a target's own program is not among them.
execute_process(COMMAND ${NINJA} -C ${BUILD} -t inputs ${targets}
                OUTPUT_VARIABLE inputs ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja could not list the inputs of ${targets} (${status}):\n${errors}")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")

string(REPLACE "|" ";" tools "${TOOLS}")
set(missing)
foreach(tool IN LISTS tools)
  string(REGEX REPLACE "=.*" "" name "${tool}")
  string(REGEX REPLACE "^[^=]*=" "" program "${tool}")
  file(RELATIVE_PATH relative "${BUILD}" "${program}")
  if(NOT name IN_LIST targets AND NOT relative IN_LIST inputs)
    list(APPEND missing ${relative})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  list(JOIN targets " " targets)
  message(FATAL_ERROR "the run command's targets (${targets}) do not build ${missing}")
endif()
list(LENGTH tools count)
message(STATUS "the run command builds all ${count} tools")
