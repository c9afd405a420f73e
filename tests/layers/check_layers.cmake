cmake_minimum_required(VERSION 3.25)
# Fails when a product source includes another layer against the direction the layers allow,
# or names a header of its own layer without the layer's folder. Run as
#   cmake -DSOURCE_DIR=<top> -P check_layers.cmake
# Each layer may include the layers listed after it (downward only; nothing points back up).
set(allowed_app ui feed chart framework runtime)
set(allowed_ui feed chart framework runtime)
set(allowed_feed runtime)
set(allowed_chart)
set(allowed_framework runtime)
set(allowed_runtime)
set(layers app ui feed chart framework runtime)

set(problems "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h
         ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
            string(REGEX MATCH "^[^/]+" first "${path}")
            if(NOT path MATCHES "/")
                list(APPEND problems "${source}: \"${path}\" names no layer folder")
            elseif(first STREQUAL layer)
                # its own layer
            elseif(first IN_LIST layers)
                if(NOT first IN_LIST allowed_${layer})
                    list(APPEND problems "${source}: ${layer} may not include ${path}")
                endif()
            else()
                list(APPEND problems "${source}: \"${path}\" is outside the product layers")
            endif()
        endforeach()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "layer rules broken:\n  ${text}")
endif()
message(STATUS "layer rules hold")
