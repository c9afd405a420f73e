cmake_minimum_required(VERSION 3.25)
# Fails when a product source includes another layer against the direction the layers allow,
# or a folder of the chart includes one further along its paint, or names a header of its own
# layer without the layer's folder. Run as
#   cmake -DSOURCE_DIR=<top> -P check_layers.cmake
# Each layer may include the layers listed after it (downward only; nothing points back up).
set(allowed_app ui feed chart framework runtime)
set(allowed_ui feed chart framework runtime)
set(allowed_feed runtime)
set(allowed_chart)
set(allowed_framework runtime)
set(allowed_runtime)
set(layers app ui feed chart framework runtime)

# Within the chart, the folders follow a paint from the data to the pixels, and each may include
# the folders listed for it besides its own; "widget" is the chart's own top files (TChart), which
# may include every folder. A series joins its chart, so the model names the widget.
set(chart_parts model geometry text painting pixels accessibility)
set(allowed_chart_model widget)
set(allowed_chart_geometry model)
set(allowed_chart_text geometry)
set(allowed_chart_painting model geometry text pixels)
set(allowed_chart_pixels geometry)
set(allowed_chart_accessibility widget model geometry text painting pixels)

# The part of the chart a path in it names: its folder, or "widget" for a file at the top.
function(chart_part path out)
    string(REGEX MATCH "^chart/([^/]+)/" folder "${path}")
    if(folder)
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} widget PARENT_SCOPE)
    endif()
endfunction()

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
                if(layer STREQUAL "chart")
                    chart_part(${source} from)
                    chart_part(${path} to)
                    if(from IN_LIST chart_parts AND NOT to STREQUAL from AND
                       NOT to IN_LIST allowed_chart_${from})
                        list(APPEND problems "${source}: chart/${from} may not include ${path}")
                    endif()
                endif()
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
