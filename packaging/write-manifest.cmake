# Writes the manifest that `dalcor-cli validate` checks the installation against: one line
# "<SHA-256>  <path below the prefix>" a file, in the form `sha256sum -c` reads too.
#
# As a script (the build folder):
#   cmake -DPREFIX=<top folder> -DMANIFEST=<file> -DFILES=<absolute paths> -P write-manifest.cmake
# From an install step (the package), with the variables already set and the files read below
# $ENV{DESTDIR}: include(write-manifest.cmake).

function(dalcor_write_manifest prefix root manifest files)
    set(lines "")
    set(sorted ${files})
    list(REMOVE_DUPLICATES sorted)
    list(SORT sorted)
    foreach(file IN LISTS sorted)
        file(RELATIVE_PATH name "${prefix}" "${file}")
        if(NOT EXISTS "${root}${file}")
            message(FATAL_ERROR "the manifest cannot name ${root}${file}: it does not exist")
        endif()
        if(IS_DIRECTORY "${root}${file}" OR "${root}${file}" STREQUAL "${root}${manifest}")
            continue()
        endif()
        file(SHA256 "${root}${file}" digest)
        string(APPEND lines "${digest}  ${name}\n")
    endforeach()
    file(WRITE "${root}${manifest}" "${lines}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FILES)
    dalcor_write_manifest("${PREFIX}" "" "${MANIFEST}" "${FILES}")
endif()
