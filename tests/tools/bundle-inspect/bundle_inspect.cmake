# Runs EXE on each case and checks its exit code and what it prints.
#   expect(<exit code> <text expected in stdout or stderr>... ARGS <arguments>...)
function(expect rc)
  cmake_parse_arguments(E "" "" "ARGS" ${ARGN})
  execute_process(COMMAND ${EXE} ${E_ARGS} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL rc)
    message(FATAL_ERROR "bundle-inspect ${E_ARGS}: exit ${got}, expected ${rc}\n${out}${err}")
  endif()
  foreach(text ${E_UNPARSED_ARGUMENTS})
    string(FIND "${out}${err}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "bundle-inspect ${E_ARGS}: no \"${text}\" in\n${out}${err}")
    endif()
  endforeach()
endfunction()

# A section record made by hand: {name: "start", type: 4, coins: [1, 2.5]}.
expect(0 "\"name\"" "\"start\"" "\"type\"" "4" "\"coins\"" "2.5" ARGS ${DATA}/section.amf)
# The same bytes cut short: the error names the byte offset.
expect(1 "truncated.amf" "at byte" ARGS ${DATA}/truncated.amf)
# An XML data file gives its root and element counts, found by content or forced.
expect(0 "root: assets" "elements:" ARGS ${MANIFEST})
expect(0 "root: assets" ARGS --xml ${MANIFEST})
# Forced to AMF 3, the XML text is not a value.
expect(1 "at byte 0" ARGS --amf ${MANIFEST})
expect(1 "cannot open" ARGS ${DATA}/no-such-file)
expect(2 "usage" ARGS)
expect(2 "usage" ARGS --bogus ${DATA}/section.amf)
# A level section file of the built bundle reads as its section records.
if(EXISTS ${BUNDLE}/levels/china-sections.dat)
  expect(0 "\"start\"" "\"end\"" ARGS ${BUNDLE}/levels/china-sections.dat)
endif()
