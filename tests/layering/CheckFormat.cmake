cmake_minimum_required(VERSION 3.22)
# Fails when a C++ file of the project differs from .clang-format, naming the files.
# Run by ctest as: cmake -DSOURCE_DIR=<repo> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
# One clang-format process reads every file: starting one per file took over a minute.
file(GLOB_RECURSE _files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/tools/*.cpp
     ${SOURCE_DIR}/csvtool/*.cpp ${SOURCE_DIR}/csvtool/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE _version)
if(NOT _version MATCHES "version 14\\.")
    message(FATAL_ERROR "The formatting is checked with clang-format 14; ${CLANG_FORMAT} is: ${_version}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${_files}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT result EQUAL 0)
    # Each finding starts with the file's path; list each file once.
    string(REGEX MATCHALL "${SOURCE_DIR}/[^:\n]+:[0-9]+:[0-9]+: (error|warning)" _hits "${report}")
    set(_differ "")
    foreach(hit ${_hits})
        string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning)$" "" file "${hit}")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        list(APPEND _differ ${rel})
    endforeach()
    list(REMOVE_DUPLICATES _differ)
    if(NOT _differ)
        message(FATAL_ERROR "clang-format failed:\n${report}")
    endif()
    list(JOIN _differ "\n  " text)
    message(FATAL_ERROR "These files differ from .clang-format (run clang-format-14 -i on them):\n  ${text}")
endif()
