# VANTREL_TUNING_PYTHON: the Python that runs the tuning tools' tests, one
# with numpy and dask.distributed (Debian: python3-numpy, python3-distributed).
# The Python found first, then the system's /usr/bin/python3 (a Python of
# one's own on PATH often has neither). When none has them, the Python
# found, whose tests then skip what needs them; the search is made again at
# the next configure. Set the variable to choose.
if(NOT VANTREL_TUNING_PYTHON)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
    if(EXISTS ${candidate})
      execute_process(COMMAND ${candidate} -c "import numpy, distributed"
        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
      if(NOT failed)
        set(VANTREL_TUNING_PYTHON ${candidate} CACHE FILEPATH
          "A Python with numpy and dask.distributed for the tuning tools' tests")
        break()
      endif()
    endif()
  endforeach()
  if(VANTREL_TUNING_PYTHON)
    message(STATUS "The tuning tools' tests run under ${VANTREL_TUNING_PYTHON}")
  else()
    message(STATUS "No Python with numpy and dask.distributed: the tuning tools' tests skip their fits and clusters")
    set(VANTREL_TUNING_PYTHON ${Python3_EXECUTABLE})
  endif()
endif()
