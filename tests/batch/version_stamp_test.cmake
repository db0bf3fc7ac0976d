# The version's stamp (cmake/version_stamp.cmake) on trees as they come: a
# tarball without git, a tarball made by `git archive`, a clean checkout, one
# with a tracked file changed, one with only an untracked file, and the same
# checkout after a new commit.
#   cmake -DSCRIPT=cmake/version_stamp.cmake -DWORK=<scratch dir> -P version_stamp_test.cmake
find_package(Git REQUIRED)
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/tree)
file(MAKE_DIRECTORY ${tree}/cmake)
set(output ${WORK}/version_stamp.cpp)

function(expect_version what expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DVERSION=1.2.3
                          -DOUTPUT=${output} -P ${SCRIPT} RESULT_VARIABLE failed)
  file(READ ${output} text)
  if(failed OR NOT text MATCHES "volmiVersion = \"([^\"]*)\"")
    message(FATAL_ERROR "${what}: no version written")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL expected)
    message(FATAL_ERROR "${what}: ${CMAKE_MATCH_1}, not ${expected}")
  endif()
endfunction()

function(git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${tree} -c user.name=t -c user.email=t@t ${ARGN}
                  OUTPUT_VARIABLE out RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "git ${ARGN} failed")
  endif()
  set(git_out "${out}" PARENT_SCOPE)
endfunction()

file(WRITE ${tree}/model.txt "one\n")
file(WRITE ${tree}/cmake/archived-commit.txt "$Format:%H$\n")
expect_version("a tarball" "1.2.3+unknown")
file(WRITE ${tree}/cmake/archived-commit.txt "0123456789abcdef0123456789abcdef01234567\n")
expect_version("a tarball of git archive" "1.2.3+0123456789ab")

file(WRITE ${tree}/cmake/archived-commit.txt "$Format:%H$\n")
git(init -q)
git(add .)
git(commit -q -m first)
git(rev-parse --short=12 HEAD)
set(first ${git_out})
expect_version("a clean checkout" "1.2.3+${first}")
file(WRITE ${tree}/notes.txt "not tracked\n")
expect_version("an untracked file" "1.2.3+${first}")
file(WRITE ${tree}/model.txt "two\n")
expect_version("a tracked file changed" "1.2.3+${first}.modified")
git(commit -q -a -m second)
git(rev-parse --short=12 HEAD)
expect_version("after a commit" "1.2.3+${git_out}")
