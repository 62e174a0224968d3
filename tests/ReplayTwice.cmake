# Plays one level twice from one script and seed, each run in a process and
# a data directory of its own, and fails unless both reports are the same to
# the byte. -DLURKWOOD=... -DLEVEL=... -DINPUT=... -DSEED=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
foreach(run first second)
  execute_process(
    COMMAND ${LURKWOOD} --headless --level ${LEVEL} --input ${INPUT} --seed ${SEED}
            --report ${WORK}/${run}.json --data-dir ${WORK}/${run}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${run} run of ${LEVEL} exited with ${code}: ${out}${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.json ${WORK}/second.json
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two runs of ${LEVEL} with seed ${SEED} wrote different reports: "
                      "${WORK}/first.json and ${WORK}/second.json")
endif()
file(REMOVE_RECURSE ${WORK})
