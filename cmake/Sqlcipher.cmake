# kivo_sqlcipher: the database engine compiled from its amalgamation and linked
# statically, so no other SQLite library can answer in its place. The tarball
# comes from scripts/install-deps.sh (below build/_deps/); its SHA-256 is
# checked again here before it is unpacked into this build directory.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/sqlcipher-quelle.txt _zeilen REGEX "^SQLCIPHER_[A-Z0-9]+=")
foreach(_zeile IN LISTS _zeilen)
  string(REGEX MATCH "^([A-Z0-9_]+)=(.*)$" _ "${_zeile}")
  set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
string(REGEX REPLACE "^.*/" "" _kurzname "${SQLCIPHER_PAKET}")
set(KIVO_SQLCIPHER_ARCHIV "${PROJECT_SOURCE_DIR}/build/_deps/${_kurzname}-${SQLCIPHER_VERSION}.tgz"
    CACHE FILEPATH "The engine's source tarball as scripts/install-deps.sh fetches it")

if(NOT EXISTS "${KIVO_SQLCIPHER_ARCHIV}")
  message(FATAL_ERROR "${KIVO_SQLCIPHER_ARCHIV} is missing: run scripts/install-deps.sh first.")
endif()
file(SHA256 "${KIVO_SQLCIPHER_ARCHIV}" _summe)
if(NOT _summe STREQUAL SQLCIPHER_SHA256)
  message(FATAL_ERROR "${KIVO_SQLCIPHER_ARCHIV} has SHA-256 ${_summe}, expected ${SQLCIPHER_SHA256}.")
endif()
set(_quelle "${CMAKE_BINARY_DIR}/_deps/sqlcipher-${SQLCIPHER_VERSION}")
if(NOT EXISTS "${_quelle}/${_summe}")
  file(REMOVE_RECURSE "${_quelle}")
  file(ARCHIVE_EXTRACT INPUT "${KIVO_SQLCIPHER_ARCHIV}" DESTINATION "${_quelle}" PATTERNS package/src package/LICENSE)
  file(TOUCH "${_quelle}/${_summe}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/cmake/sqlcipher-quelle.txt" "${KIVO_SQLCIPHER_ARCHIV}")

find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(kivo_sqlcipher STATIC "${_quelle}/package/src/sqlite3.c")
target_include_directories(kivo_sqlcipher SYSTEM PUBLIC "${_quelle}/package/src")
target_compile_definitions(kivo_sqlcipher
  PUBLIC SQLITE_HAS_CODEC
  PRIVATE
    SQLCIPHER_CRYPTO_OPENSSL
    # Temporary tables and sort files stay in memory, as with the engine
    # linked before: on disk they would hold rows of the books.
    SQLITE_TEMP_STORE=2
    # Deleted rows are overwritten, as before.
    SQLITE_SECURE_DELETE
    SQLITE_THREADSAFE=1
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_DEFAULT_MEMSTATUS=0
    SQLITE_MAX_SCHEMA_RETRY=25
    HAVE_USLEEP=1)
# The amalgamation is not ours: no warnings of our level for it.
target_compile_options(kivo_sqlcipher PRIVATE -w)
target_link_libraries(kivo_sqlcipher PUBLIC OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS} m)
