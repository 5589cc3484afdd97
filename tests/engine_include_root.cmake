# Compiles two one-line files with nothing but the engine's include root: an engine header must be
# found, a game header must not be.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/engine.cpp "#include \"platform/core/ref.h\"\n")
file(WRITE ${WORK}/game.cpp "#include \"common/stored_keys.h\"\n")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${WORK}/engine.cpp
                RESULT_VARIABLE engine_result ERROR_VARIABLE engine_error)
if(NOT engine_result EQUAL 0)
  message(FATAL_ERROR "an engine header is not found under the engine's include root:\n${engine_error}")
endif()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${WORK}/game.cpp
                RESULT_VARIABLE game_result ERROR_VARIABLE game_error)
if(game_result EQUAL 0)
  message(FATAL_ERROR "a game header can be named under the engine's include root")
endif()
if(NOT game_error MATCHES "common/stored_keys.h")
  message(FATAL_ERROR "the game header failed for another reason:\n${game_error}")
endif()
