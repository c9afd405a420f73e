# Include roots that hold one layer each. Sources name headers as "layer/file.h"; a target sees a
# layer's headers only when it links that layer's library, so the link graph is the include graph.
# A root is a folder in the build tree with a link named after the layer to the layer's sources.
function(loomvane_include_root target scope)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARGN)
        get_filename_component(name ${folder} NAME)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
