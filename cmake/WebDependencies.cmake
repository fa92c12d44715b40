# The web build's libraries: the same targets the desktop build gets from pkg-config and CMake
# packages, here made from the static WebAssembly libraries tools/build-web-deps.sh installs into
# QUARRO_WEB_DEPS, and from Debian's header-only GLM and nlohmann-json. What the web has no use for
# (libepoxy, fontconfig, libnotify) becomes an empty target: host/ builds its web files instead.
set(QUARRO_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (tools/build-web-deps.sh --print-prefix)")
if(NOT QUARRO_WEB_DEPS OR NOT EXISTS "${QUARRO_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "QUARRO_WEB_DEPS (${QUARRO_WEB_DEPS}) holds no web libraries: build them with "
    "tools/build-web-deps.sh and configure with -DQUARRO_WEB_DEPS=<the prefix it prints>")
endif()

function(quarro_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    set(file "${QUARRO_WEB_DEPS}/lib/lib${lib}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: rebuild the web libraries with tools/build-web-deps.sh")
    endif()
    list(APPEND libs "${file}")
  endforeach()
  # System includes: their headers' warnings are not ours.
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

set(_inc "${QUARRO_WEB_DEPS}/include")
quarro_web_target(PkgConfig::SDL2 INCLUDES "${_inc};${_inc}/SDL2"
  LIBS SDL2_ttf SDL2_mixer SDL2_image freetype png16 z SDL2)
quarro_web_target(PkgConfig::BULLET INCLUDES "${_inc}/bullet" LIBS BulletDynamics BulletCollision LinearMath)
quarro_web_target(PkgConfig::SQLITE INCLUDES "${_inc}" LIBS sqlite3)
quarro_web_target(PkgConfig::EPOXY)
quarro_web_target(PkgConfig::FONTCONFIG)
quarro_web_target(PkgConfig::LIBNOTIFY)

# The header-only libraries come from Debian's packages; only their folders are put on the include
# path, so no other header of the build machine's system can slip into the WebAssembly build.
set(_headers "${CMAKE_BINARY_DIR}/web-system-headers")
foreach(dir nlohmann glm)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/setup.sh")
  endif()
  file(MAKE_DIRECTORY "${_headers}")
  file(CREATE_LINK /usr/include/${dir} "${_headers}/${dir}" SYMBOLIC)
endforeach()
quarro_web_target(nlohmann_json::nlohmann_json INCLUDES "${_headers}")
quarro_web_target(glm::glm INCLUDES "${_headers}")

# C++ exceptions are thrown and caught in the game (a bad asset, a bad script line): emscripten turns
# them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What the toolchain's C++ library lacks of C++20 (web/compat): a <coroutine> over its experimental one,
# and std::bit_cast.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/web_compat.h")
# The compiler names the experimental namespace behind that <coroutine> in a warning at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
