# Runs lupdate over the window program's sources into a copy of the English
# translation file, as the update_translations target would, and hands the
# result to translation_check: a source text that is new to the file, or whose
# English went missing, fails the test, and so does a Japanese text anywhere in
# the sources that has no English.
#   cmake -DLUPDATE=... -DCHECKER=... -DSOURCE_DIR=... -DSOURCES=... -DTS=... -DWORK=... -P CheckTranslations.cmake
#   SOURCES: the files lupdate reads, apart by "|".
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" sources "${SOURCES}")
configure_file("${TS}" "${WORK}/vintrel_en.ts" COPYONLY)
execute_process(
    COMMAND "${LUPDATE}" -silent -I "${SOURCE_DIR}" -locations none -no-obsolete
            ${sources}
            -ts "${WORK}/vintrel_en.ts"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed: ${status}")
endif()
execute_process(COMMAND "${CHECKER}" "${WORK}/vintrel_en.ts" "${SOURCE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the English translation is not complete")
endif()
