# Builds a MIME database of our file type alone in WORK/mime and checks that it takes the glob
# and the magic; with gio at hand, also that the magic names a study without the extension and
# leaves a text of a similar look alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/mime/packages)
configure_file(${SOURCE}/dalcor-mime.xml ${WORK}/mime/packages/dalcor.xml COPYONLY)
execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${WORK}/mime
    RESULT_VARIABLE status ERROR_VARIABLE complaints)
# It always notes that WORK/mime is not in the search path; any other word is a fault of the
# file.
string(REGEX REPLACE "Note that .*" "" complaints "${complaints}")
string(STRIP "${complaints}" complaints)
if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
    message(FATAL_ERROR "update-mime-database refuses dalcor-mime.xml: ${complaints}")
endif()
file(READ ${WORK}/mime/globs2 globs)
if(NOT globs MATCHES "application/x-dalcor-qv:\\*\\.qv")
    message(FATAL_ERROR "no glob *.qv in the database:\n${globs}")
endif()
file(STRINGS ${WORK}/mime/magic magic REGEX "application/x-dalcor-qv")
if(magic STREQUAL "")
    message(FATAL_ERROR "no magic of application/x-dalcor-qv in the database")
endif()

find_program(GIO gio)
if(NOT GIO)
    return()
endif()
function(content_type file expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${WORK} XDG_DATA_HOME=${WORK}
        ${GIO} info -a standard::content-type ${file} OUTPUT_VARIABLE info)
    if(NOT info MATCHES "content-type: ${expected}\n")
        message(FATAL_ERROR "${file}: expected ${expected}, got ${info}")
    endif()
endfunction()
configure_file(${EXAMPLES}/seven-groups-of-fifteen.qv ${WORK}/study COPYONLY)
file(WRITE ${WORK}/notes "To do\r\n1. call the vet\r\n3\r\n4. order feed\r\n")
content_type(${WORK}/study application/x-dalcor-qv)
content_type(${WORK}/notes text/plain)
