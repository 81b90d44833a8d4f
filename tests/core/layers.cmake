# The core's folders are layers, read bottom-up: platform <- protocol <- link
# <- window <- app, with np72ctl's ctl above protocol beside them. A file may
# include its own layer and the layers below it (link's handlers are TForm1's
# methods and write its texts, so link may include window/form1.h and the
# number texts; ctl asks the sensor through protocol and knows nothing of the
# window), and no core file includes a Windows, Qt or POSIX header.
set(allowed_platform "platform")
set(allowed_protocol "platform|protocol")
set(allowed_link "platform|protocol|link|window/form1\\.h|window/number_format\\.h")
set(allowed_window "platform|protocol|link|window")
set(allowed_app "platform|protocol|link|window|app")
set(allowed_ctl "platform|protocol|link/sensor_names\\.h|link/write_queue\\.h|ctl")
set(failures "")
foreach(layer platform protocol link window app ctl)
  file(GLOB files "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^#include")
    foreach(line ${includes})
      if(line MATCHES "^#include \"([^\"]+)\"")
        if(NOT CMAKE_MATCH_1 MATCHES "^(${allowed_${layer}})")
          string(APPEND failures "${file}: ${line}\n")
        endif()
      elseif(line MATCHES "^#include <(windows|winbase|Q|q|unistd|fcntl|termios|sys/|libudev)")
        string(APPEND failures "${file}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes across the core's layers:\n${failures}")
endif()
