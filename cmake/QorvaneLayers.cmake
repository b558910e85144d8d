# Each layer exposes only its own folder to the layers above it. A layer's include root is a
# folder in the build tree that holds a single link to the layer's sources, so an include of a
# layer that a target does not link cannot be found.
set(QORVANE_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

function(qorvane_include_root target layer_name layer_dir)
    set(root ${QORVANE_INCLUDE_ROOTS}/${layer_name})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${layer_name})
        file(CREATE_LINK ${layer_dir} ${root}/${layer_name} SYMBOLIC)
    endif()
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# Warnings for our own code only; third-party headers come in as system headers.
function(qorvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# All C++ sources below a folder, picked up as they are added.
function(qorvane_sources out dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The system's GL driver libraries (and any `extra` ones) that exist, joined for LD_PRELOAD. Under
# the sanitizers they stay loaded for the whole process, so that the leak checker can name their
# process-long state and leave it to the suppressions.
function(qorvane_gl_preload out)
    set(found_libs)
    foreach(lib dri/swrast_dri.so libEGL_mesa.so.0 libgbm.so.1 libglapi.so.0 ${ARGN})
        find_file(found_${lib} NAMES ${lib} PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} NO_DEFAULT_PATH)
        if(found_${lib})
            list(APPEND found_libs ${found_${lib}})
        endif()
    endforeach()
    string(REPLACE ";" ":" joined "${found_libs}")
    set(${out} ${joined} PARENT_SCOPE)
endfunction()
