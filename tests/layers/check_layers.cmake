cmake_minimum_required(VERSION 3.25)
# Fails when a product source includes another layer against the direction the layers allow,
# or a folder of the chart includes one further along its paint, or a folder of the app one of
# a later moment of the run, or names a header of its own layer without the layer's folder. Run as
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
set(top_part_chart widget)
set(allowed_chart_model widget)
set(allowed_chart_geometry model)
set(allowed_chart_text geometry)
set(allowed_chart_painting model geometry text pixels)
set(allowed_chart_pixels geometry)
set(allowed_chart_accessibility widget model geometry text painting pixels)

# Within the app, the folders are the moments of a run: each may include the folders listed for
# it besides its own, those it hands on to or writes through; "top" is the app's own top files
# (main(), and the one pointer to the run that the callbacks find it by). Only the run sees all.
set(app_parts first_lines before_qt quit run messages display_loss out_of_memory output)
set(top_part_app top)
set(allowed_app_first_lines)
set(allowed_app_quit)
set(allowed_app_output)
set(allowed_app_out_of_memory output)
set(allowed_app_before_qt out_of_memory output)
set(allowed_app_display_loss top out_of_memory output)
set(allowed_app_messages top display_loss out_of_memory output)
set(allowed_app_run top first_lines before_qt quit messages display_loss out_of_memory output)

# The part of a layer a path in it names: its folder, or the layer's top part for a file at the
# top.
function(layer_part layer path out)
    string(REGEX MATCH "^${layer}/([^/]+)/" folder "${path}")
    if(folder)
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} ${top_part_${layer}} PARENT_SCOPE)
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
                if(DEFINED ${layer}_parts)
                    layer_part(${layer} ${source} from)
                    layer_part(${layer} ${path} to)
                    if(from IN_LIST ${layer}_parts AND NOT to STREQUAL from AND
                       NOT to IN_LIST allowed_${layer}_${from})
                        list(APPEND problems
                             "${source}: ${layer}/${from} may not include ${path}")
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
