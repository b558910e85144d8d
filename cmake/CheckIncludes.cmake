# What the layers' include roots cannot stop, since these headers sit in the system's own include
# folder: the game and the plugin interfaces include no SDL, GL, SQLite, curl, FreeType, libpng or
# Zstandard. Those stay inside the platform layers and the tools.
#
#   cmake -DSOURCE_DIR=<the source tree> -P CheckIncludes.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2/|GL/|GLES|EGL/|sqlite3|curl/|ft2build|freetype|png\\.h|zstd)")
set(wrong)
foreach(folder Classes Platform/Plugins)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} lines REGEX "${forbidden}")
        foreach(line ${lines})
            file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
            string(STRIP "${line}" line)
            list(APPEND wrong "${name}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(wrong)
    list(JOIN wrong "\n  " text)
    message(FATAL_ERROR "Third-party platform headers outside the platform layers:\n  ${text}")
endif()
message(STATUS "The game and the plugin interfaces include no platform library")
