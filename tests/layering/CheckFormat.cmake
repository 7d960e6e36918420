cmake_minimum_required(VERSION 3.22)
# Fails when a C++ file of the project differs from .clang-format, naming the files.
# Run by ctest as: cmake -DSOURCE_DIR=<repo> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
file(GLOB_RECURSE _files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/csvtool/*.cpp
     ${SOURCE_DIR}/csvtool/*.h)
set(_differ "")
foreach(file ${_files})
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${file}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        list(APPEND _differ ${rel})
    endif()
endforeach()
if(_differ)
    list(JOIN _differ "\n  " text)
    message(FATAL_ERROR "These files differ from .clang-format (run clang-format -i on them):\n  ${text}")
endif()
