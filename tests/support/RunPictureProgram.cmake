# Runs a picture program on a copy of a game root and checks how it ends:
#   PROGRAM <WORK>/root <OUTPUT> [<EXTRA_ARGS>...]
#   PROGRAM        the picture program
#   GAME_ROOT      the data set; copied to WORK/root first, so the run cannot change it
#   WORK           a folder of this test's own
#   OUTPUT         the argument after the root: where the pictures go (a prefix or a folder)
#   EXTRA_ARGS     when set, further arguments, separated by spaces
#   PICTURES_GLOB  the pictures the run writes; those of an earlier run are removed first
#   PICTURES       how many pictures the run must leave
#   REMOVE         when set, a folder of the copy removed before the run
#   LAB_TOOL, LAB_TEXT, LAB   when set, the lab tool writes the lab text into the copy as LAB
#                  (relative to the root), against the copy's element script and models
#   EXIT_CODE      the exit code the run must end with
#   STDERR_REGEX   when set, what stderr must hold
file(REMOVE_RECURSE "${WORK}")
file(COPY "${GAME_ROOT}/" DESTINATION "${WORK}/root")
if(DEFINED REMOVE)
  file(REMOVE_RECURSE "${WORK}/root/${REMOVE}")
endif()
if(DEFINED LAB_TOOL)
  execute_process(COMMAND "${LAB_TOOL}" "${WORK}/root" "${LAB_TEXT}" "${WORK}/root/${LAB}" RESULT_VARIABLE made
                  ERROR_VARIABLE errors)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the lab tool did not write ${LAB}: ${errors}")
  endif()
endif()
file(GLOB old "${PICTURES_GLOB}")
if(old)
  file(REMOVE ${old})
endif()

separate_arguments(extra UNIX_COMMAND "${EXTRA_ARGS}")
execute_process(COMMAND "${PROGRAM}" "${WORK}/root" "${OUTPUT}" ${extra} RESULT_VARIABLE result
                ERROR_VARIABLE errors OUTPUT_VARIABLE output TIMEOUT 300)
message(STATUS "exit: ${result}\nstdout:\n${output}\nstderr:\n${errors}")
if(NOT "${result}" STREQUAL "${EXIT_CODE}")
  message(FATAL_ERROR "the program ended with ${result}, not ${EXIT_CODE}")
endif()
if(DEFINED STDERR_REGEX AND NOT errors MATCHES "${STDERR_REGEX}")
  message(FATAL_ERROR "stderr does not say '${STDERR_REGEX}'")
endif()
file(GLOB pictures "${PICTURES_GLOB}")
list(LENGTH pictures count)
if(NOT count EQUAL PICTURES)
  message(FATAL_ERROR "the run left ${count} pictures, not ${PICTURES}: ${pictures}")
endif()
