# Runs EXE --headless --frames 300 in a fresh data folder and checks that the
# start-up steps are traced in order, the session count goes from missing to
# 1, and the run ends in the state "story"; a second launch counts 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

function(run_game out_var)
  execute_process(
    COMMAND ${EXE} --headless --frames 300 --data-dir ${WORK}/data
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit code ${rc}:\n${err}")
  endif()
  set(${out_var} "${err}" PARENT_SCOPE)
endfunction()

run_game(err)
set(steps
  "start-up 1: attribution settings"
  "start-up 2: root and screen set-up"
  "start-up 3: store apple"
  "start-up 4: splash"
  "start-up 5: install attribution"
  "start-up 6: stage"
  "start-up 7: stage ready"
  "start-up 8: layers"
  "start-up 9: tracking"
  "start-up 10: asset loader"
  "start-up 11: state machine"
  "start-up 12: sessionCount 1"
  "start-up 13: state story"
  "[StateManager] state story"
  "[StateManager] story ready"
  "[Vostrelka] exit in state story")
set(rest "${err}")
foreach(step ${steps})
  string(FIND "${rest}" "${step}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing or out of order: '${step}'\n--- trace:\n${err}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
# No other state was entered.
string(REGEX MATCHALL "\\[StateManager\\] state [A-Za-z]+" entered "${err}")
if(NOT entered STREQUAL "[StateManager] state story")
  message(FATAL_ERROR "states entered: ${entered}")
endif()

run_game(err)
string(FIND "${err}" "start-up 12: sessionCount 2" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second launch does not count 2:\n${err}")
endif()
