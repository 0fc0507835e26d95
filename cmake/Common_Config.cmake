# One interface target carries the compiler settings of every target, in every build: the program,
# its tests, benchmarks and fuzz targets are held to the same warnings. No name may shadow another:
# a parameter named like the member it fills is easily used after a move. Text never passes between
# QString and char* without saying its encoding. (QT_USE_QSTRINGBUILDER is left out: a lambda or an
# auto that returns a + b would return a builder holding references to temporaries, which no
# warning finds.)
add_library(vo_options INTERFACE)
target_compile_features(vo_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(vo_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast
    -Woverloaded-virtual -Wnon-virtual-dtor)
target_compile_definitions(vo_options INTERFACE QT_NO_KEYWORDS QT_NO_FOREACH QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING)

# The continuous-integration build (preset ci, and .ci/run): every warning is an error.
option(VO_STRICT "Warnings as errors" OFF)
if(VO_STRICT)
    target_compile_options(vo_options INTERFACE -Werror)
endif()
