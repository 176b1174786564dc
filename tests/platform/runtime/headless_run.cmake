# Runs EXE --headless --frames 120 --screenshot in a fresh WORK folder and
# checks the exit code and the PNG's size (from its IHDR chunk).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${EXE} --headless --frames 120 --screenshot ${WORK}/out.png --data-dir ${WORK}/data
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}")
endif()
if(NOT EXISTS ${WORK}/out.png)
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${WORK}/out.png head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${signature}")
endif()
string(SUBSTRING "${head}" 32 8 w)
string(SUBSTRING "${head}" 40 8 h)
math(EXPR w "0x${w}")
math(EXPR h "0x${h}")
if(NOT w EQUAL WIDTH OR NOT h EQUAL HEIGHT)
  message(FATAL_ERROR "screenshot is ${w}x${h}, expected ${WIDTH}x${HEIGHT}")
endif()

# --quiet: the same run writes nothing to standard error.
execute_process(
  COMMAND ${EXE} --headless --frames 3 --quiet --data-dir ${WORK}/data
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--quiet run: exit code ${rc}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "--quiet run wrote to standard error:\n${err}")
endif()

# --headless alone needs no display and no video driver from the environment.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER --unset=DISPLAY --unset=WAYLAND_DISPLAY
          ${EXE} --headless --frames 3 --quiet --screenshot ${WORK}/bare.png --data-dir ${WORK}/data
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/bare.png)
  message(FATAL_ERROR "--headless without SDL_VIDEODRIVER or DISPLAY: exit code ${rc}\n${err}")
endif()
