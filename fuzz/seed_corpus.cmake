# The seed corpus as a library: the fuzz build writes it out as files, and the window's
# corpus test builds the same inputs in memory. Included by both, defined once.
if(NOT TARGET bmf_seed_corpus)
  add_library(bmf_seed_corpus STATIC ${CMAKE_CURRENT_LIST_DIR}/seed_corpus.cpp)
  target_include_directories(bmf_seed_corpus PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The text, BDF, sheet and .fnt seeds are written by the codecs themselves.
  target_link_libraries(bmf_seed_corpus PUBLIC bmf::formats bmf::decoders)
  bmf_warnings(bmf_seed_corpus)
endif()
