# index.html with the text it shows before its script has started, taken
# from the text table (texts.js, Czech: the page's own language), so that
# every text of the page stands in the table though no script shows this one.
#   cmake -DTEXTS=texts.js -DTEMPLATE=index.html -DOUT=<the page's index.html> -P texts.cmake
file(READ ${TEXTS} texts)
string(REGEX MATCH "  cs: {.*\n  },\n" czech "${texts}")
string(REGEX MATCH "\n    notStarted: '([^'\\<>&]*)',\n" found "${czech}")
if(NOT found)
  message(FATAL_ERROR "${TEXTS}: no notStarted in the Czech table, or one with a quote, <, > or & in it")
endif()
set(NOT_STARTED "${CMAKE_MATCH_1}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
