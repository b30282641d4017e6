# The fuzz build (TOLVA_FUZZ): every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal, the libraries instrumented for
# libFuzzer's coverage; only the fuzz targets link libFuzzer's driver.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOLVA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz does)")
endif()

# The function check is left out: with coroutines (QCoro) clang 14 cannot
# compile it ("Cannot represent a difference across sections").
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
    -fno-omit-frame-pointer -O1 -Wno-nested-anon-types)
add_link_options(-fsanitize=address,undefined)

# Clang warns about other things than GCC, which the normal build answers to;
# here warnings are reported but stop nothing.
target_compile_options(tolva_warnings INTERFACE -Wno-error)
