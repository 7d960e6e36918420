cmake_minimum_required(VERSION 3.22)
# Fails on any #include that goes against the layer order, naming the file and line:
#   base <- store, settings, layout <- slip <- exchange <- app <- ui
# in src/, and for the code around it:
#   csvtool/ (the CSV import tool) uses exchange and below and, of ui, only the widgets both
#   programs share (ui/common/), never app or the main window;
#   tests/ reach up to app (a lower layer's test may set up folders and databases through it),
#   and only tests/ui/ and tests/help/ reach ui, so no other test links Qt Widgets;
#   tests/fixtures/ use base and store; tests/fuzz/ uses exchange and below (the fuzz targets
#   link nothing above it).
# A layer named in angle brackets (<store/...>) counts the same as in quotes, and an include
# that climbs out of its folder ("../") is refused everywhere: it would walk around this check.
# Run by ctest as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
set(_below_base "")
set(_below_store base)
set(_below_settings base)
set(_below_layout base)
set(_below_slip base store settings layout)
set(_below_exchange ${_below_slip} slip)
set(_below_app ${_below_exchange} exchange)
set(_below_ui ${_below_app} app)
set(_layers base store settings layout slip exchange app ui)

set(_faults 0)
set(_checked 0)

# Checks every source below <folder> of the repository: allowed_for(<first part of the path
# below folder>) names the layers a file may include.
function(check_folder folder)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.cpp)
    list(LENGTH files count)
    math(EXPR checked "${_checked} + ${count}")
    set(_checked ${checked} PARENT_SCOPE)
    set(faults ${_faults})
    foreach(file ${files})
        if("${folder}/${file}" MATCHES "^tests/layering/")
            continue() # the walk-arounds this check is tested on
        endif()
        string(REGEX MATCH "^[^/]+" part "${file}")
        if(NOT file MATCHES "/")
            set(part "")
        endif()
        allowed_for("${part}")
        if(NOT DEFINED allowed)
            continue() # stands above every layer (src/main.cpp)
        endif()
        file(STRINGS ${SOURCE_DIR}/${folder}/${file} lines)
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
                continue()
            endif()
            set(included "${CMAKE_MATCH_1}")
            if(included MATCHES "(^|/)\\.\\./")
                message(SEND_ERROR "${folder}/${file}:${number}: includes ${included}: name the layer's folder instead of climbing out with ../")
                math(EXPR faults "${faults} + 1")
                continue()
            endif()
            if(DEFINED allowed_prefix AND included MATCHES "^${allowed_prefix}")
                continue()
            endif()
            if(included MATCHES "^([^/]+)/")
                set(target ${CMAKE_MATCH_1})
                if(target IN_LIST _layers AND NOT target IN_LIST allowed)
                    message(SEND_ERROR "${folder}/${file}:${number}: includes ${target}/ (it may use: ${allowed})")
                    math(EXPR faults "${faults} + 1")
                endif()
            endif()
        endforeach()
    endforeach()
    set(_faults ${faults} PARENT_SCOPE)
endfunction()

# src/<layer>/: the layer and what is below it.
macro(allowed_for part)
    unset(allowed)
    if("${part}" IN_LIST _layers)
        set(allowed ${part} ${_below_${part}})
    endif()
endmacro()
check_folder(src)

macro(allowed_for part)
    set(allowed ${_below_app})
    set(allowed_prefix "ui/common/")
endmacro()
check_folder(csvtool)
unset(allowed_prefix)

macro(allowed_for part)
    if("${part}" STREQUAL "ui" OR "${part}" STREQUAL "help")
        set(allowed ${_layers})
    elseif("${part}" STREQUAL "fixtures")
        set(allowed base store)
    elseif("${part}" STREQUAL "fuzz")
        set(allowed ${_below_app})
    else()
        set(allowed ${_below_ui})
    endif()
endmacro()
check_folder(tests)

if(_faults)
    message(FATAL_ERROR "${_faults} include(s) against the layer order")
endif()
message(STATUS "layers: ${_checked} files, every include in order")
