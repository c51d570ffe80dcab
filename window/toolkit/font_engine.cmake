# The font engine: fontconfig resolves family names, FreeType renders the glyphs.
target_sources(orvandel_toolkit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/font_engine.cpp)
target_link_libraries(orvandel_toolkit PRIVATE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
