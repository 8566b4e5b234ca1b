# Writes the manifest that `dalcor-cli validate` checks the installation against: one line
# "<SHA-256>  <path below the prefix>" a file, in the form `sha256sum -c` reads too.
#
# As a script (the build folder):
#   cmake -DPREFIX=<top folder> -DMANIFEST=<file> -DFILES=<absolute paths> -P write-manifest.cmake
# From an install step (the package), with the variables already set and the files read below
# $ENV{DESTDIR}: include(write-manifest.cmake).
# The manifest must name the program files: the desktop program, dalcor-cli and its PDF helper.
# The program's own libraries are static, linked into these three; a shared library of the
# package would be installed, and so named like every installed file.
#
# The digests compiled into dalcor-cli, a header written from the validation folder at build
# time (the SHA-256 and case count of cases.json, the SHA-256 of every file of the folder):
#   cmake -DVALIDATION=<folder> -DDIGESTS_HEADER=<file> -P write-manifest.cmake

function(dalcor_write_manifest prefix root manifest files)
    set(required bin/dalcor bin/dalcor-cli libexec/dalcor/dalcor-cli-pdf)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH name "${prefix}" "${file}")
        list(APPEND named "${name}")
    endforeach()
    foreach(name IN LISTS required)
        list(FIND named "${name}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the manifest must name ${name}, which is not installed")
        endif()
    endforeach()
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

function(dalcor_write_digests_header folder header)
    file(READ "${folder}/cases.json" cases)
    string(JSON count LENGTH "${cases}" cases)
    file(SHA256 "${folder}/cases.json" cases_digest)
    file(GLOB_RECURSE sources RELATIVE "${folder}" "${folder}/*")
    list(SORT sources)
    set(entries "")
    foreach(name IN LISTS sources)
        file(SHA256 "${folder}/${name}" digest)
        string(APPEND entries "    {\"${name}\", \"${digest}\"},\n")
    endforeach()
    set(text "#pragma once\n\n// Written at build time by packaging/write-manifest.cmake from validation/.\n"
        "namespace dalcor::cli {\n\n"
        "inline constexpr const char* kCasesSha256 = \"${cases_digest}\";\n"
        "inline constexpr int kCaseCount = ${count};\n\n"
        "struct ReferenceDigest {\n    const char* path;  // below the validation folder\n"
        "    const char* sha256;\n};\n"
        "inline constexpr ReferenceDigest kReferenceDigests[] = {\n${entries}};\n\n"
        "}  // namespace dalcor::cli\n")
    # Rewritten only when it changes, so that dalcor-cli is rebuilt only then.
    if(EXISTS "${header}")
        file(READ "${header}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${header}" "${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED DIGESTS_HEADER)
    dalcor_write_digests_header("${VALIDATION}" "${DIGESTS_HEADER}")
elseif(CMAKE_SCRIPT_MODE_FILE AND DEFINED FILES)
    dalcor_write_manifest("${PREFIX}" "" "${MANIFEST}" "${FILES}")
endif()
