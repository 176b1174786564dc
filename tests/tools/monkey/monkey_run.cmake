# Runs EXE (the monkey) for one simulated minute (3600 frames) with a fixed
# seed in a fresh data folder and checks that it ends cleanly: exit 0 (a
# sanitizer finding or a crash would not), the last line in its format,
# starting at the story and reaching home, an empire's summary and a run,
# and no problem (SEED is one whose minute reaches a run: a seed plays the
# same every time). Then its command line: help, and bad values refused with 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

execute_process(
  COMMAND ${EXE} --minutes 1 --seed ${SEED} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "monkey: exit ${rc}\n${out}\n--- stderr:\n${err}")
endif()
string(STRIP "${out}" out)
string(REGEX REPLACE "^.*\n" "" last "${out}")
if(NOT last MATCHES "^monkey: frames=([0-9]+) states=([A-Za-z,]*) dialogs=([A-Za-z,]*) problems=([0-9]+)$")
  message(FATAL_ERROR "monkey: last line not in its format: '${last}'\n${out}")
endif()
set(frames ${CMAKE_MATCH_1})
set(states ${CMAKE_MATCH_2})
set(problems ${CMAKE_MATCH_4})
if(NOT frames EQUAL 3600)
  message(FATAL_ERROR "monkey: ${frames} frames, expected 3600\n${out}")
endif()
if(NOT states MATCHES "^story(,|$)")
  message(FATAL_ERROR "monkey: the run did not start at the story (states ${states})\n${out}")
endif()
foreach(state home empireSummary game)
  if(NOT ",${states}," MATCHES ",${state},")
    message(FATAL_ERROR "monkey: the state ${state} was not reached (states ${states})\n${out}")
  endif()
endforeach()
if(NOT problems EQUAL 0)
  message(FATAL_ERROR "monkey: ${problems} problems:\n${out}")
endif()
message(STATUS "${last}")

execute_process(COMMAND ${EXE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: monkey \\[--minutes N\\] \\[--seed N\\] \\[--bundle DIR\\] \\[--data-dir DIR\\]")
  message(FATAL_ERROR "monkey --help: exit ${rc}\n${out}${err}")
endif()
foreach(bad "--minutes;0" "--minutes;x" "--seed;-1" "--bundle" "--frames;10" "stray")
  execute_process(COMMAND ${EXE} ${bad} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: monkey")
    message(FATAL_ERROR "monkey ${bad}: exit ${rc}, expected 2 with the usage\n${out}${err}")
  endif()
endforeach()
