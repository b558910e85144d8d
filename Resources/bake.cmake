# Bakes the sources in Resources/ into ${QORVANE_ASSETS_DIR}, mirroring the tree. Every output has
# its own command with its real dependencies, so only what changed is baked again and the build
# runs the commands side by side. See docs/formats.md for what each kind of source becomes.
set(BAKE_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(BAKE_OUTPUT_DIR ${QORVANE_ASSETS_DIR})
set(BAKE_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2)
set(BAKE_OUTPUTS)
set(BAKE_DEPFILES ${CMAKE_CURRENT_BINARY_DIR}/bake-deps)

file(GLOB_RECURSE BAKE_FILES CONFIGURE_DEPENDS RELATIVE ${BAKE_SOURCE_DIR} ${BAKE_SOURCE_DIR}/*)
list(SORT BAKE_FILES)

# One bake command. OUTPUTS are written by it; the first one names it in messages and depfiles.
function(qorvane_bake_command)
    cmake_parse_arguments(BAKE "" "SOURCE" "OUTPUTS;ARGS;DEPENDS" ${ARGN})
    list(GET BAKE_OUTPUTS 0 first)
    string(MAKE_C_IDENTIFIER ${BAKE_SOURCE} depname)
    set(depfile ${BAKE_DEPFILES}/${depname}.d)
    # The image and font libraries keep caches for the life of the process; under the sanitizers
    # their leak report would only stop the build, so the bake tool runs without leak checking.
    add_custom_command(
        OUTPUT ${BAKE_OUTPUTS}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:qorvane-bake> --root ${BAKE_SOURCE_DIR} --depfile ${depfile} ${BAKE_ARGS}
        DEPENDS qorvane-bake ${BAKE_DEPENDS}
        DEPFILE ${depfile}
        COMMENT "Baking ${BAKE_SOURCE}"
        VERBATIM)
endfunction()

set(atlas_dirs)
set(armature_dirs)
foreach(rel IN LISTS BAKE_FILES)
    set(src ${BAKE_SOURCE_DIR}/${rel})
    get_filename_component(name ${rel} NAME)
    if(rel MATCHES "^(.*\\.atlas)/")
        list(APPEND atlas_dirs ${CMAKE_MATCH_1})
    elseif(rel MATCHES "^(.*\\.armature)/")
        list(APPEND armature_dirs ${CMAKE_MATCH_1})
    elseif(rel STREQUAL "CMakeLists.txt" OR rel STREQUAL "bake.cmake" OR name MATCHES "\\.md$"
           OR name MATCHES "\\.(svg|abc)\\.json$" OR name MATCHES "^\\.")
        # Build files, notes and sidecars bake into nothing of their own.
    elseif(rel MATCHES "^(.*)\\.svg$")
        set(out ${BAKE_OUTPUT_DIR}/${CMAKE_MATCH_1})
        if(NOT out MATCHES "\\.(png|jpg)$")
            string(APPEND out ".png")
        endif()
        set(deps ${src})
        if(EXISTS ${src}.json)
            list(APPEND deps ${src}.json)
        endif()
        qorvane_bake_command(SOURCE ${rel} OUTPUTS ${out} ARGS image ${src} ${out} DEPENDS ${deps})
        list(APPEND BAKE_OUTPUTS ${out})
    elseif(rel MATCHES "^(.*)\\.particle\\.json$")
        set(out ${BAKE_OUTPUT_DIR}/${CMAKE_MATCH_1}.plist)
        qorvane_bake_command(SOURCE ${rel} OUTPUTS ${out} ARGS particle ${src} ${out} DEPENDS ${src})
        list(APPEND BAKE_OUTPUTS ${out})
    elseif(rel MATCHES "^(.*)\\.abc$")
        set(out ${BAKE_OUTPUT_DIR}/${CMAKE_MATCH_1}.mp3)
        set(deps ${src} ${BAKE_SOUND_FONT})
        if(EXISTS ${src}.json)
            list(APPEND deps ${src}.json)
        endif()
        qorvane_bake_command(SOURCE ${rel} OUTPUTS ${out} ARGS music ${src} ${out} ${BAKE_SOUND_FONT} DEPENDS ${deps})
        list(APPEND BAKE_OUTPUTS ${out})
    elseif(rel MATCHES "^(.*)\\.sfx\\.json$")
        set(out ${BAKE_OUTPUT_DIR}/${CMAKE_MATCH_1}.mp3)
        qorvane_bake_command(SOURCE ${rel} OUTPUTS ${out} ARGS effect ${src} ${out} DEPENDS ${src})
        list(APPEND BAKE_OUTPUTS ${out})
    elseif(rel STREQUAL "fonts/fonts.json")
        # The font list is read here so that each font is its own output with its own source.
        file(READ ${src} fonts_text)
        string(JSON font_count ERROR_VARIABLE font_error LENGTH ${fonts_text})
        if(font_error)
            message(FATAL_ERROR "${src}: malformed JSON: ${font_error}")
        endif()
        math(EXPR font_last "${font_count} - 1")
        foreach(i RANGE ${font_last})
            string(JSON font_name MEMBER ${fonts_text} ${i})
            string(JSON font_path ERROR_VARIABLE font_error GET ${fonts_text} ${font_name})
            set(out ${BAKE_OUTPUT_DIR}/fonts/${font_name})
            set(deps ${src})
            if(EXISTS ${font_path})
                list(APPEND deps ${font_path})
            endif()
            qorvane_bake_command(SOURCE fonts/${font_name} OUTPUTS ${out} ARGS font ${src} ${font_name} ${out}
                                 DEPENDS ${deps})
            list(APPEND BAKE_OUTPUTS ${out})
        endforeach()
    else()
        set(out ${BAKE_OUTPUT_DIR}/${rel})
        add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out} DEPENDS ${src} VERBATIM)
        list(APPEND BAKE_OUTPUTS ${out})
    endif()
endforeach()

list(REMOVE_DUPLICATES atlas_dirs)
foreach(dir IN LISTS atlas_dirs)
    string(REGEX REPLACE "\\.atlas$" "" base ${dir})
    file(GLOB_RECURSE deps CONFIGURE_DEPENDS ${BAKE_SOURCE_DIR}/${dir}/*)
    # The page's name, when atlas.json gives one, is needed here to declare it as an output.
    get_filename_component(page ${base}.qtex NAME)
    if(EXISTS ${BAKE_SOURCE_DIR}/${dir}/atlas.json)
        file(READ ${BAKE_SOURCE_DIR}/${dir}/atlas.json settings)
        string(JSON named ERROR_VARIABLE no_page GET ${settings} texture)
        if(NOT no_page)
            set(page ${named})
        endif()
    endif()
    get_filename_component(folder ${BAKE_OUTPUT_DIR}/${base} DIRECTORY)
    set(outs ${BAKE_OUTPUT_DIR}/${base}.plist ${folder}/${page})
    qorvane_bake_command(SOURCE ${dir} OUTPUTS ${outs}
                         ARGS atlas ${BAKE_SOURCE_DIR}/${dir} ${BAKE_OUTPUT_DIR}/${base}.plist DEPENDS ${deps})
    list(APPEND BAKE_OUTPUTS ${outs})
endforeach()

list(REMOVE_DUPLICATES armature_dirs)
foreach(dir IN LISTS armature_dirs)
    string(REGEX REPLACE "\\.armature$" "" base ${dir})
    get_filename_component(name ${base} NAME)
    file(GLOB_RECURSE deps CONFIGURE_DEPENDS ${BAKE_SOURCE_DIR}/${dir}/*)
    set(outs ${BAKE_OUTPUT_DIR}/${base}/${name}.ExportJson ${BAKE_OUTPUT_DIR}/${base}/${name}0.plist
             ${BAKE_OUTPUT_DIR}/${base}/${name}0.qtex)
    qorvane_bake_command(SOURCE ${dir} OUTPUTS ${outs}
                         ARGS armature ${BAKE_SOURCE_DIR}/${dir} ${BAKE_OUTPUT_DIR}/${base}/${name}.ExportJson
                         DEPENDS ${deps})
    list(APPEND BAKE_OUTPUTS ${outs})
endforeach()

file(MAKE_DIRECTORY ${BAKE_DEPFILES})
add_custom_target(assets ALL DEPENDS ${BAKE_OUTPUTS})
