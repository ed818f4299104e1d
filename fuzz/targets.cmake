# The fuzz targets and the libraries each one needs; shared by the libFuzzer build
# (fuzz/CMakeLists.txt) and the corpus replay tests (fuzz/replay.cmake).
set(TOVALEN_FUZZ_TARGETS story_parser save_record save_roundtrip scene_file play_script author_tools picture_header
    text_decode pref_store po_file)
set(TOVALEN_FUZZ_LIBS_story_parser tovalen_game)
set(TOVALEN_FUZZ_LIBS_save_record tovalen_game)
set(TOVALEN_FUZZ_LIBS_save_roundtrip tovalen_game)
set(TOVALEN_FUZZ_LIBS_scene_file tovalen_game tovalen_backend)
set(TOVALEN_FUZZ_LIBS_play_script tovalen_app)
set(TOVALEN_FUZZ_LIBS_author_tools tovalen_app)
set(TOVALEN_FUZZ_LIBS_picture_header tovalen_game)
set(TOVALEN_FUZZ_LIBS_text_decode tovalen_game)
set(TOVALEN_FUZZ_LIBS_pref_store tovalen_game)
set(TOVALEN_FUZZ_LIBS_po_file tovalen_game)
