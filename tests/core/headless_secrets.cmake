# Runs EXE --headless with the tracking and attribution settings in the
# environment (set by the test) and checks that the scene reaches the
# analytics stand-in while no setting value appears in the output or in
# the data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${EXE} --headless --frames 300 --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}:\n${err}")
endif()
foreach(line
    "ComScoreController:: Successfully initialized for this platform."
    "[LocalyticsSession] startSession (application key set)"
    "[LocalyticsSession] tagEvent \"Scene story\"")
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${line}':\n${err}")
  endif()
endforeach()
file(GLOB_RECURSE saved ${WORK}/data/*)
set(all "${out}${err}")
foreach(f ${saved})
  file(READ ${f} text)
  string(APPEND all "${text}")
endforeach()
foreach(name VOSTRELKA_COMSCORE_CUSTOMER_ID VOSTRELKA_COMSCORE_PUBLISHER_SECRET VOSTRELKA_LOCALYTICS_IOS_KEY
    VOSTRELKA_MAT_ADVERTISER_ID VOSTRELKA_MAT_CONVERSION_KEY)
  set(value "$ENV{${name}}")
  if(value STREQUAL "")
    message(FATAL_ERROR "the test must set ${name}")
  endif()
  string(FIND "${all}" "${value}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} appears in the output or the saves")
  endif()
endforeach()
