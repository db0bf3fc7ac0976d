# Writes OUTPUT, a source file that defines volmi::batch::volmiVersion: the
# project's VERSION followed by the source commit, "+" and its first twelve
# hex digits, and ".modified" when tracked files differ from that commit
# (untracked files do not count). A tree that is not a git checkout (a
# tarball) gives the commit recorded by `git archive` in archived-commit.txt,
# or "+unknown". Run at every build (cmake -P); OUTPUT is rewritten only when
# its text changes, so that nothing is compiled again for nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=0.1.0 -DOUTPUT=.../version_stamp.cpp -P version_stamp.cmake
find_package(Git QUIET)
set(commit "")
set(modified "")
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  # A tarball unpacked inside another checkout must not take that one's commit.
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(NOT top STREQUAL source)
      set(failed 1)
    endif()
  endif()
  if(NOT failed)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(failed)
    set(commit "")
  else()
    # Refresh the index first, so that a file touched but not changed is clean.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} update-index -q --refresh
                    OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff-index --quiet HEAD --
                    RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
    if(changed)
      set(modified ".modified")
    endif()
  endif()
endif()
if(commit STREQUAL "" AND EXISTS ${SOURCE_DIR}/cmake/archived-commit.txt)
  file(READ ${SOURCE_DIR}/cmake/archived-commit.txt archived)
  string(STRIP "${archived}" archived)
  if(archived MATCHES "^[0-9a-f]+$")
    string(SUBSTRING "${archived}" 0 12 commit)
  endif()
endif()
if(commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "// Written by cmake/version_stamp.cmake at build time.
namespace volmi::batch {
extern const char* const volmiVersion;
const char* const volmiVersion = \"${VERSION}+${commit}${modified}\";
} // namespace volmi::batch
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
