# The Windows executable: the game's sources against the platform's own SDK.
enable_language(RC)
add_executable(vellomandry WIN32 ${GAME_SOURCES} ${CMAKE_SOURCE_DIR}/app/vellomandry.rc)
target_include_directories(vellomandry PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(vellomandry PRIVATE DIRECTINPUT_VERSION=0x0500)
target_link_options(vellomandry PRIVATE -static -static-libgcc -static-libstdc++ -mwindows)
target_link_libraries(vellomandry PRIVATE d3dx9 d3d9 dinput dxguid dsound winmm gdi32 user32)
